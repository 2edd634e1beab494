#include "client/panes/FaceWnd.h"

#include "client/panes/ChatMessages.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
// The face button's colours: white behind the face, black while the pointer is on it.
const BYTE kColourOver = 0;
const BYTE kColourOut = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CFaceWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CFaceWnd::CFaceWnd() : m_pOwnerWnd(nullptr), m_nFaces(0) {}

CFaceWnd::~CFaceWnd() {
  if (m_hWnd != NULL) DestroyWindow();
}

BOOL CFaceWnd::CreatePicker(CWnd* pParent) {
  // Class style 0, no cursor, icon or brush: the picker paints itself white.
  LPCTSTR cls = AfxRegisterWndClass(0, NULL, NULL, NULL);
  // A popup: it is placed in screen coordinates over the pane and takes the focus.
  return CreateEx(0, cls, "", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0,
                  pParent != nullptr ? pParent->GetSafeHwnd() : NULL, NULL);
}

CImageButton* CFaceWnd::GetFaceButton(int index) const {
  if (index < 0 || index >= m_nFaces) return nullptr;
  return m_buttons[index].get();
}

int CFaceWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_images.Create(kFaceImageSize, kFaceImageSize, ILC_COLOR24 | ILC_MASK, 50, 1);
  LoadFaces();
  return 0;
}

void CFaceWnd::LoadFaces() {
  if (m_strFolder.IsEmpty()) return;
  CFileFind finder;
  BOOL more = finder.FindFile(m_strFolder + "*.bmp");
  while (more && m_nFaces < kMaxFaces) {
    more = finder.FindNextFile();
    if (finder.IsDots() || finder.IsDirectory() || finder.IsReadOnly()) continue;
    CString name = finder.GetFileName();
    int face = FaceNumberOfFile(name);
    if (face <= 0) continue;
    CString path = m_strFolder + name;
    // Taken at the list's size, so that a picture of another size is one face.
    HBITMAP hBitmap = (HBITMAP)::LoadImageA(NULL, path, IMAGE_BITMAP, kFaceImageSize, kFaceImageSize,
                                           LR_LOADFROMFILE);
    if (hBitmap == NULL) continue;
    AddFace(hBitmap, face);
  }
}

BOOL CFaceWnd::AddFace(HBITMAP hBitmap, int face) {
  CBitmap bitmap;
  bitmap.Attach(hBitmap);  // deleted when this goes: the list keeps its own copy
  int image = m_images.Add(&bitmap, kWhite);
  if (image < 0) return FALSE;
  std::unique_ptr<CImageButton> button(new CImageButton);
  if (!button->Create("", WS_CHILD | WS_VISIBLE, FaceButtonRect(m_nFaces), this, (UINT)face)) return FALSE;
  HICON icon = m_images.ExtractIcon(image);
  button->SetIcons(icon, NULL);  // the button owns the icon
  button->SetStateColor(kColourOver, kWhite, FALSE);
  button->SetStateColor(kColourOut, kWhite, FALSE);
  button->AdjustColor(kColourOver, -255, FALSE);
  m_buttons[m_nFaces++] = std::move(button);
  return TRUE;
}

BOOL CFaceWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && id >= (UINT)kFirstFaceId && id <= (UINT)kLastFaceId) {
    ShowWindow(SW_HIDE);
    if (m_pOwnerWnd != nullptr && m_pOwnerWnd->GetSafeHwnd() != NULL)
      m_pOwnerWnd->SendMessage(WM_CHAT_FACE, (WPARAM)id);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CFaceWnd::IsPointerInside() {
  CPoint pt;
  ::GetCursorPos(&pt);
  CRect rect;
  GetWindowRect(&rect);
  return rect.PtInRect(pt);
}

void CFaceWnd::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  if (!IsPointerInside()) ShowWindow(SW_HIDE);
}

BOOL CFaceWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, kWhite);
  return TRUE;
}

void CFaceWnd::OnDestroy() {
  for (int i = 0; i < m_nFaces; ++i) {
    if (m_buttons[i] && m_buttons[i]->m_hWnd != NULL) m_buttons[i]->DestroyWindow();
  }
  CWnd::OnDestroy();
}
