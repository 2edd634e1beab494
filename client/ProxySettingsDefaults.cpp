/*
 * Clears the whole record, then sets the two nonzero defaults.
 */
#include "client/ProxySettings.h"

#include <cstring>

void ResetProxySettings(ProxySettings* settings) {
  memset(settings, 0, sizeof *settings);
  settings->Port = kDefaultProxyPort;
  settings->Sock = kDefaultProxyKind;
}
