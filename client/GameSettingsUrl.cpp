/*
 * Builds the ini path and the default advert addresses by plain formatting; a null folder or host
 * counts as empty text.
 */
#include "client/GameSettings.h"

CString MakeGameIniPath(LPCTSTR exeFolder) {
  CString path;
  path.Format("%s%s.ini", exeFolder ? exeFolder : "", "dorq");
  return path;
}

CString DefaultAdvertUrl(BOOL banner, LPCTSTR host, int32_t gameId) {
  CString url;
  url.Format(banner ? "http://%s/advert/banner/%d/qd.htm" : "http://%s/advert/window/%d/qd.htm",
             host ? host : "", gameId);
  return url;
}
