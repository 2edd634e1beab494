/*
 * Wraps the comctl32 image lists, headers, list views and tool tips by packing arguments into the
 * control's structures and messages and unpacking the answers. Image lists are tracked in two maps
 * per thread: Attach and Detach maintain the permanent one for owning objects, and FromHandle
 * fills the temporary one with borrowed wrappers until DeleteTempMap drops them. The controls'
 * image list getters and setters return through FromHandle, so a result may be such a short-lived
 * wrapper. Creating a control first makes sure that its window class is registered.
 */
#include "CommonCtrls.h"

#include <unordered_map>

#include "AfxGlobals.h"
#include "DC.h"
#include "OwnerDraw.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {

// Permanent entries point to objects that attached a handle themselves; temporary ones point to
// wrappers that are made and deleted here.
struct ImageListMaps {
  std::unordered_map<HIMAGELIST, CImageList*> permanent;
  std::unordered_map<HIMAGELIST, CImageList*> temporary;
};

// Made on first use in each thread, so the maps need no lock and an object attached in one thread
// is not found from another.
thread_local ImageListMaps* t_imageLists = NULL;

ImageListMaps& Maps() {
  if (t_imageLists == NULL) {
    t_imageLists = new ImageListMaps;
    // The static initialiser runs once for the process although the maps are per thread. The
    // callback therefore works on the temporary map of whichever thread runs it.
    static bool registered = [] {
      AfxRegisterTempCleanup([] { CImageList::DeleteTempMap(); });
      return true;
    }();
    (void)registered;
  }
  return *t_imageLists;
}

// The common control classes exist once comctl32 has registered them.
void EnsureCommonControls() {
  // The initialiser runs on the first call only, whatever it returns; later calls pass straight
  // through.
  static bool done = [] {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    return ::InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)done;
}

}  // namespace

// ---- CImageList

CImageList::~CImageList() { DeleteImageList(); }

// Prefers the owning object of this thread and otherwise makes a wrapper, which is reused for the
// same handle until DeleteTempMap. Callers must neither delete the wrapper nor keep it beyond that
// point.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST hImageList) {
  if (hImageList == NULL)
    return NULL;
  ImageListMaps& m = Maps();
  auto it = m.permanent.find(hImageList);
  if (it != m.permanent.end())
    return it->second;
  it = m.temporary.find(hImageList);
  if (it != m.temporary.end())
    return it->second;
  CImageList* p = new CImageList;
  p->m_hImageList = hImageList;
  m.temporary[hImageList] = p;
  return p;
}

// Looks without creating anything, not even the maps; a handle known only through a temporary
// wrapper gives NULL.
CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST hImageList) {
  if (hImageList == NULL || t_imageLists == NULL)
    return NULL;
  auto it = t_imageLists->permanent.find(hImageList);
  return it == t_imageLists->permanent.end() ? NULL : it->second;
}

void PASCAL CImageList::DeleteTempMap() {
  if (t_imageLists == NULL)
    return;
  std::unordered_map<HIMAGELIST, CImageList*> temps;
  // The swap empties the live map before the first wrapper is deleted, so a lookup cannot return
  // one that is being destroyed.
  temps.swap(t_imageLists->temporary);
  for (auto& e : temps) {
    e.second->m_hImageList = NULL;  // the list belongs to someone else
    delete e.second;
  }
}

// Takes ownership. A list already held is destroyed first, but a NULL handle is refused before
// that, so a Create call that fails leaves the old list in place.
BOOL CImageList::Attach(HIMAGELIST hImageList) {
  if (hImageList == NULL)
    return FALSE;
  if (m_hImageList != NULL)
    DeleteImageList();
  m_hImageList = hImageList;
  Maps().permanent[hImageList] = this;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h != NULL && t_imageLists != NULL) {
    auto it = t_imageLists->permanent.find(h);
    // Removes the entry only if it is this object's own; a temporary wrapper has none here, and
    // another object's entry must stay.
    if (it != t_imageLists->permanent.end() && it->second == this)
      t_imageLists->permanent.erase(it);
  }
  m_hImageList = NULL;
  return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszBitmapID, (LPCTSTR)RT_BITMAP);
  // The number of images follows from the bitmap's width: 128 pixels with a cx of 16 gives 8
  // images.
  return Attach(ImageList_LoadImageA(hInst, lpszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == NULL)
    return FALSE;
  // Detach runs first, so the map and the member have already let go of the handle when it is
  // destroyed.
  return ImageList_Destroy(Detach());
}

// The pictures are copied into the list, so the caller still owns both bitmaps. A bitmap several
// images wide adds them all, and the result is the index of the first.
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle());
}

// Builds the mask from the picture: pixels of colour crMask become transparent.
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle());
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) {
  return ImageList_DrawEx(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, clrBk, clrFg, nStyle);
}

// ---- CHeaderCtrl

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  EnsureCommonControls();
  return CWnd::Create(WC_HEADERA, NULL, dwStyle, rect, pParentWnd, nID);
}

// The answer is the list that was in use before, or NULL if there was none. It comes through
// FromHandle, so it may be a temporary wrapper that does not own the list.
CImageList* CHeaderCtrl::SetImageList(CImageList* pImageList) {
  return CImageList::FromHandle((HIMAGELIST)::SendMessageA(m_hWnd, HDM_SETIMAGELIST, 0, (LPARAM)pImageList->GetSafeHandle()));
}

CImageList* CHeaderCtrl::GetImageList() const {
  return CImageList::FromHandle((HIMAGELIST)::SendMessageA(m_hWnd, HDM_GETIMAGELIST, 0, 0));
}

// Does nothing by default; a class with owner-drawn items overrides it to paint them.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CHeaderCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The base class goes first, and a message that it handles does not reach the drawing step.
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
    return TRUE;
  return AfxDrawItemNotify(this, message, lParam, pResult);
}

// ---- CListCtrl

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  EnsureCommonControls();
  return CWnd::Create(WC_LISTVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNA col;
  ZeroMemory(&col, sizeof(col));
  col.mask = LVCF_TEXT | LVCF_FMT;
  // The cast only drops const to suit the structure; an insertion reads the text and does not
  // write to it.
  col.pszText = const_cast<LPTSTR>(lpszColumnHeading);
  col.fmt = nFormat;
  // With -1 the mask bit stays clear, so the control ignores the field instead of taking -1 as a
  // width.
  if (nWidth != -1) {
    col.mask |= LVCF_WIDTH;
    col.cx = nWidth;
  }
  if (nSubItem != -1) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &col);
}

BOOL CListCtrl::GetColumnOrderArray(LPINT piArray, int iCount) {
  if (iCount == -1) {
    CHeaderCtrl* header = GetHeaderCtrl();
    // The caller's array needs room for one int per column; a list without a header asks for 0
    // entries.
    iCount = header != NULL ? header->GetItemCount() : 0;
  }
  return (BOOL)::SendMessageA(m_hWnd, LVM_GETCOLUMNORDERARRAY, iCount, (LPARAM)piArray);
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  HWND h = (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0);
  return h == NULL ? NULL : static_cast<CHeaderCtrl*>(CWnd::FromHandle(h));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// nMask decides which arguments count. The two-argument form passes LVIF_TEXT alone, so its zeros
// for state, image and lParam are placeholders that the control does not read.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  LVITEMA item;
  ZeroMemory(&item, sizeof(item));
  item.mask = nMask;
  item.iItem = nItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  LVITEMA item;
  ZeroMemory(&item, sizeof(item));
  item.mask = nMask;
  item.iItem = nItem;
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszItem);
  item.iImage = nImage;
  item.state = nState;
  item.stateMask = nStateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEMA item;
  ZeroMemory(&item, sizeof(item));
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPTSTR>(lpszText);
  // The row travels in wParam; the structure supplies only the sub-item and the text.
  return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control copies at most the buffer's size; grow until the text fits.
  CString text;
  for (int size = 256;; size *= 2) {
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.iSubItem = nSubItem;
    item.pszText = text.GetBuffer(size);
    item.cchTextMax = size;
    int n = (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, nItem, (LPARAM)&item);
    text.ReleaseBuffer(n < 0 ? 0 : n);
    // A full buffer may mean cut text. With 300 characters the first pass returns 255, which is
    // not below 255, so size becomes 512 and the second pass returns 300 and stops. The last size
    // tried is 65536, which limits the result to 65535 characters.
    if (n < size - 1 || size >= 0x10000)
      break;
  }
  return text;
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEMA item;
  ZeroMemory(&item, sizeof(item));
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  // The data value belongs to the whole row, hence sub-item 0, and LVIF_PARAM leaves text, image
  // and state alone.
  return SetItem(nItem, 0, LVIF_PARAM, NULL, 0, 0, 0, (LPARAM)dwData);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMA item;
  ZeroMemory(&item, sizeof(item));
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  // A failed read gives 0, the same answer as a stored value of 0.
  if (!GetItem(&item))
    return 0;
  return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMA item;
  ZeroMemory(&item, sizeof(item));
  item.state = nState;
  // Only bits set in nMask change: nState 0 with nMask LVIS_SELECTED deselects the item and keeps
  // its focus.
  item.stateMask = nMask;
  return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMSTATE, nItem, (LPARAM)&item);
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int n = GetNextItem(-1, LVNI_SELECTED);
  // Adding one keeps item 0 distinct from the end: index 0 gives position 1, and -1 for no
  // selection gives a NULL position.
  return (POSITION)(INT_PTR)(n + 1);
}

// Returns the item that pos stands for and moves pos on. With items 2 and 5 selected, pos 3
// returns 2 and becomes 6; pos 6 returns 5 and becomes NULL, which ends the walk. pos must not be
// NULL on entry.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  int n = (int)(INT_PTR)pos - 1;
  int next = GetNextItem(n, LVNI_SELECTED);
  pos = (POSITION)(INT_PTR)(next + 1);
  return n;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info;
  ZeroMemory(&info, sizeof(info));
  info.pt = pt;
  int n = HitTest(&info);
  if (pFlags != NULL)
    *pFlags = info.flags;
  return n;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The message reads the wanted part, an LVIR_ code, from left before it overwrites the rectangle
  // with the result.
  lpRect->left = (LONG)nCode;
  return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMRECT, nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) {
  RECT r;
  // As input, top holds the sub-item and left the area to measure. The local rectangle keeps ref
  // unchanged when the call fails.
  r.top = iSubItem;
  r.left = nArea;
  BOOL ok = (BOOL)::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, iItem, (LPARAM)&r);
  if (ok)
    ref = r;
  return ok;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageList) {
  return CImageList::FromHandle(
      (HIMAGELIST)::SendMessageA(m_hWnd, LVM_SETIMAGELIST, nImageList, (LPARAM)pImageList->GetSafeHandle()));
}

CImageList* CListCtrl::GetImageList(int nImageList) const {
  return CImageList::FromHandle((HIMAGELIST)::SendMessageA(m_hWnd, LVM_GETIMAGELIST, nImageList, 0));
}

CSize CListCtrl::SetIconSpacing(int cx, int cy) {
  DWORD r = (DWORD)::SendMessageA(m_hWnd, LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy));
  // The previous spacing comes back packed, with x in the low word: 0x004B0050 is 80 by 75.
  return CSize(LOWORD(r), HIWORD(r));
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CWnd::OnChildNotify(message, wParam, lParam, pResult))
    return TRUE;
  return AfxDrawItemNotify(this, message, lParam, pResult);
}

// ---- CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  // A pop-up owned by the parent, as the control wants to be.
  EnsureCommonControls();
  return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd->GetSafeHwnd(), NULL);
}

// Builds the hwnd and uId pair by which the control recognises a tool. A whole window is listed
// under its parent with its own handle as the ID; a rectangle is listed under the window itself
// with nIDTool. Adding, changing and deleting all come through here, so the same pWnd and nIDTool
// find the same tool.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) {
  ZeroMemory(&ti, sizeof(ti));
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  HWND hWnd = pWnd->GetSafeHwnd();
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(hWnd);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = (UINT_PTR)hWnd;
  } else {
    ti.hwnd = hWnd;
    ti.uFlags = 0;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // Without a rectangle, a tool with an ID covers the client area as it is now; after a resize it
  // needs SetToolRect. A whole-window tool needs no rectangle.
  if (lpRectTool != NULL)
    ti.rect = *lpRectTool;
  else if (nIDTool != 0)
    ::GetClientRect(pWnd->GetSafeHwnd(), &ti.rect);
  ti.hinst = NULL;
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  // Added to the flags already set, so TTF_IDISHWND survives. It lets the control watch the tool
  // window's mouse messages itself, without RelayEvent.
  ti.uFlags |= TTF_SUBCLASS;
  return (BOOL)::SendMessageA(m_hWnd, TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  // The loaded string lives only until this method returns, which is enough because the control
  // keeps its own copy.
  CString text;
  text.LoadString(nIDText);
  return AddTool(pWnd, (LPCTSTR)text, lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ::SendMessageA(m_hWnd, TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = const_cast<LPTSTR>(lpszText);
  ::SendMessageA(m_hWnd, TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  CString text;
  text.LoadString(nIDText);
  UpdateTipText((LPCTSTR)text, pWnd, nIDTool);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFO ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // The rectangle is in client coordinates of pWnd and must be set after FillInToolInfo, which
  // clears the structure.
  ti.rect = *lpRect;
  ::SendMessageA(m_hWnd, TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO* lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
  // Clears whatever the caller put in the structure, which therefore serves for output only.
  FillInToolInfo(*lpToolInfo, pWnd, nIDTool);
  return (BOOL)::SendMessageA(m_hWnd, TTM_GETTOOLINFOA, 0, (LPARAM)lpToolInfo);
}
