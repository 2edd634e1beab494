#include "client/panes/TimedMsgStyle.h"

namespace {
// The system icons' resource numbers (IDI_HAND... of the system headers).
const UINT kIconHand = 32513;
const UINT kIconQuestion = 32514;
const UINT kIconExclamation = 32515;
const UINT kIconAsterisk = 32516;
}  // namespace

TimedMsgLook GetTimedMsgLook(int style) {
  switch (style) {
  case 0: return {kIconAsterisk, FALSE};
  case 1: return {kIconQuestion, TRUE};
  case 16: return {kIconHand, FALSE};
  case 48: return {kIconExclamation, FALSE};
  default: return {0, TRUE};
  }
}
