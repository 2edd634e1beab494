/*
 * Builds a portrait's file path from folder and number, and loads that file as a bitmap.
 */
#include "client/panes/PortraitFile.h"

#include "net/WinUtil.h"

CString MakePortraitPath(const CString& folder, int32_t number) {
  CString path;
  if (!folder.IsEmpty()) path.Format("%s%d_0.bmp", (LPCTSTR)folder, (int)number);
  return path;
}

HBITMAP LoadPortraitBitmap(const CString& folder, int32_t number) {
  CString path = MakePortraitPath(folder, number);
  // An empty path means no folder was given, so the disk isn't touched.
  if (path.IsEmpty() || !PathExists(path, FALSE)) return NULL;
  return (HBITMAP)::LoadImageA(NULL, path, IMAGE_BITMAP, kPortraitSize, kPortraitSize, LR_LOADFROMFILE);
}
