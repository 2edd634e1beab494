// The records in which messages travel between the game code and a message
// connection: NetMessage (a request, reply or pushed message) and DeliveryHeader
// (where an inbound message came from).
#pragma once

#include <cstdint>

#include "platform/afx/WinTypes.h"

// Notices of the connection itself, in the second header field of a NetMessage.
enum {
  NETNOTICE_CLOSED = 1,  // the peer closed the connection
  NETNOTICE_ERROR = 2,   // a socket error, or a broken packet stream
};

// A message. The header belongs to the caller: the library copies it verbatim and
// reads none of it (the game keeps its request or notification id in header[1]).
// data holds length bytes allocated with new[], or is null when length is 0; the
// holder releases it with FreeNetMessageData.
struct NetMessage {
  int32_t header[6];
  int32_t length;
  BYTE* data;
};

// Posted with every inbound message and notice. As the target of a request only
// replyWanted is read.
struct DeliveryHeader {
  int32_t socket;
  int32_t sequence;     // the message's sequence number; 0 in notices
  int32_t replyWanted;  // the sender waits for a reply; 0 in notices
  int32_t serial;       // the serial of the connection that received it
  int32_t reserved1;
  int32_t reserved2;
};

static_assert(sizeof(DeliveryHeader) == 24, "DeliveryHeader is six int32 on the wire");

// Releases the data of a message and sets its pointer to null; a null message or
// null data does nothing. The length is left as it is.
void FreeNetMessageData(NetMessage* message);

// Copies the whole record, then gives the destination its own copy of the data.
// A source whose length is set but whose data is gone (or a negative length) is
// copied as an empty message. Returns the destination's length.
int CopyNetMessage(NetMessage* dest, const NetMessage* src);
