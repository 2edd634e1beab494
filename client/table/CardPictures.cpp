/*
 * Maps card ids to picture ids, and picture ids to a size class with its width, height and mask.
 * GetFaceIndex first reduces a card to its face; the hand, played and pile functions then add that
 * face to the base id of the right picture set, or choose a back. Because sizes are worked out
 * from the picture id alone, the ranges in CardSizeOfPicture must agree with the pictures chosen
 * here.
 */
#include "client/table/CardPictures.h"

#include "client/table/TableGeometry.h"

int GetFaceIndex(CardId id) {
  // Ids come in blocks of 26, each holding 13 faces twice: 27 and 40 both give 1 * 13 + 1 = 14.
  if (id >= 0 && id < 104) return (id / 26) * 13 + id % 13;
  if (id == 104 || id == 106) return 52;
  if (id == 105 || id == 107) return 53;
  return kNoFace;
}

int ListCardPictureIds(int* ids, int capacity) {
  int n = 0;
  auto add = [&](int id) {
    // Ids beyond the capacity are counted but not written, and the return value is capped to what
    // was stored.
    if (n < capacity) ids[n] = id;
    ++n;
  };
  add(kBmpTableTile);
  add(kBmpBackLeft);
  add(kBmpBackTop);
  add(kBmpBackRight);
  add(kBmpBackMine);
  add(kBmpBackPile);
  add(kBmpMaskLarge);
  add(kBmpMaskSide);
  add(kBmpMaskPile);
  for (int f = 0; f < kFaceCount; ++f) {
    add(kBmpFaceLarge + f);
    add(kBmpFaceSide + f);
    add(kBmpFacePile + f);
  }
  add(kBmpSmallJokerRight);
  add(kBmpBigJokerRight);
  return n < capacity ? n : capacity;
}

int HandCardPicture(int seat, CardId id, int faceUp) {
  // A hidden card and an id without a face both end as kNoFace, so both show the seat's back.
  int face = faceUp ? GetFaceIndex(id) : kNoFace;
  switch (seat) {
    case kSeatLeft:
      return face == kNoFace ? kBmpBackLeft : kBmpFaceSide + face;
    case kSeatTop:
      return face == kNoFace ? kBmpBackTop : kBmpFaceLarge + face;
    case kSeatRight:
      // The right hand's cards lie the other way round; only the jokers, whose
      // pictures are not symmetric, have pictures of their own for it.
      if (face == kNoFace) return kBmpBackRight;
      if (face == 52) return kBmpSmallJokerRight;
      if (face == 53) return kBmpBigJokerRight;
      return kBmpFaceSide + face;
    case kSeatMine:
      return face == kNoFace ? kBmpBackMine : kBmpFaceLarge + face;
    default:
      return 0;
  }
}

int PlayedCardPicture(CardId id) {
  int face = GetFaceIndex(id);
  // The top seat's back belongs to the large size, the same as the large faces, so the card's size
  // doesn't change.
  return face == kNoFace ? kBmpBackTop : kBmpFaceLarge + face;
}

int PileCardPicture(CardId id, int faceUp) {
  int face = faceUp ? GetFaceIndex(id) : kNoFace;
  return face == kNoFace ? kBmpBackPile : kBmpFacePile + face;
}

int CardSizeOfPicture(int id) {
  if (id == kBmpBackTop || id == kBmpBackMine || (id >= kBmpFaceLarge && id < kBmpFaceLarge + kFaceCount))
    return kCardSizeLarge;
  if (id == kBmpBackLeft || id == kBmpBackRight || id == kBmpSmallJokerRight || id == kBmpBigJokerRight ||
      (id >= kBmpFaceSide && id < kBmpFaceSide + kFaceCount))
    return kCardSizeSide;
  if (id == kBmpBackPile || (id >= kBmpFacePile && id < kBmpFacePile + kFaceCount)) return kCardSizePile;
  // The table tile and the masks have no card size; the width, height and mask lookups turn -1
  // into 0.
  return -1;
}

int CardSizeWidth(int cardSize) {
  // The arrays here and below are indexed by the size class, so their order must follow the
  // kCardSize values.
  const int widths[kCardSizes] = {kCardWidth, kSideCardWidth, kPileCardWidth};
  return cardSize >= 0 && cardSize < kCardSizes ? widths[cardSize] : 0;
}

int CardSizeHeight(int cardSize) {
  const int heights[kCardSizes] = {kCardHeight, kSideCardHeight, kPileCardHeight};
  return cardSize >= 0 && cardSize < kCardSizes ? heights[cardSize] : 0;
}

int MaskOfCardSize(int cardSize) {
  const int masks[kCardSizes] = {kBmpMaskLarge, kBmpMaskSide, kBmpMaskPile};
  return cardSize >= 0 && cardSize < kCardSizes ? masks[cardSize] : 0;
}

// Card 104 face up in the right hand has face 52, shown as kBmpSmallJokerRight; that is side size,
// so the mask is kBmpMaskSide.
int MaskOfPicture(int id) { return MaskOfCardSize(CardSizeOfPicture(id)); }
