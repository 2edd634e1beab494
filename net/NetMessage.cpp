#include "net/NetMessage.h"

#include <cstring>

void FreeNetMessageData(NetMessage* message) {
  if (message == nullptr || message->data == nullptr) return;
  delete[] message->data;
  message->data = nullptr;
}

int CopyNetMessage(NetMessage* dest, const NetMessage* src) {
  if (dest == nullptr || src == nullptr) return 0;
  *dest = *src;
  dest->data = nullptr;
  if (src->length <= 0 || src->data == nullptr) {
    // A record whose data went missing must not be read through a null pointer.
    dest->length = 0;
    return 0;
  }
  dest->data = new BYTE[src->length];
  memcpy(dest->data, src->data, src->length);
  return dest->length;
}
