#include "net/WealthTitle.h"

#include "net/TextUtil.h"

namespace {

struct WealthRow {
  int bound;  // the title applies from here up to the next row's bound
  const char* title;
};

// Highest bound first; from 100 on the bounds double.
const WealthRow kWealthTitles[] = {
    {26214400, "世界首富"}, {13107200, "超级大富豪"}, {6553600, "超级富豪"},
    {3276800, "大富豪"},    {1638400, "富豪"},        {819200, "董事长"},
    {409600, "副董事长"},   {204800, "董事"},         {102400, "总裁"},
    {51200, "副总裁"},      {25600, "总经理"},        {12800, "副总经理"},
    {6400, "经理"},         {3200, "副经理"},         {1600, "主管"},
    {800, "副主管"},        {400, "正式工"},          {200, "合同工"},
    {100, "临时工"},        {0, "待业"},
};

const char kInDebt[] = "负债";

}  // namespace

const char* GetWealthTitleText(int amount) {
  for (const WealthRow& row : kWealthTitles) {
    if (amount >= row.bound) return row.title;
  }
  return kInDebt;
}

char* GetWealthTitle(int amount, char* out) {
  if (!out) return out;
  CopyGbkText(out, kWealthTitleSize, GetWealthTitleText(amount), kWealthTitleSize - 1);
  return out;
}
