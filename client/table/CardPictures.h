// The pictures of the platform's card library (qdcardres.dll) by bitmap id, and which
// picture and mask a card of each area takes. Portable: the painter loads these ids
// and draws what the table's model lists.
#pragma once

#include "client/table/CardRules.h"

const int kBmpTableTile = 28784;    // the background tile, any size
const int kBmpBackLeft = 28789;     // 68 x 50, the left hand's backs
const int kBmpBackTop = 28786;      // 71 x 96, the top hand's backs
const int kBmpBackRight = 28791;    // 68 x 50, the right hand's backs
const int kBmpBackMine = 28788;     // 71 x 96, my hand's backs
const int kBmpBackPile = 28792;     // 50 x 68, the deal pile's backs
const int kBmpMaskLarge = 28597;    // masks, bit 1 = transparent: 71 x 96,
const int kBmpMaskSide = 28598;     // 68 x 50,
const int kBmpMaskPile = 28599;     // 50 x 68
const int kBmpFaceLarge = 28600;    // + face index, 71 x 96
const int kBmpFaceSide = 28660;     // + face index, 68 x 50, for the left hand
const int kBmpSmallJokerRight = 28714;  // the jokers turned the other way, for the
const int kBmpBigJokerRight = 28715;    // right hand
const int kBmpFacePile = 28720;     // + face index, 50 x 68

const int kFaceCount = 54;  // 52 cards, the small joker (52) and the big joker (53)
const int kNoFace = -1;

// The face index of a card: suit * 13 + id % 13 for ids 0..103, 52 for the small
// jokers, 53 for the big ones; kNoFace for anything that is not a card, which draws
// its back.
int GetFaceIndex(CardId id);

// Every bitmap id the table takes from the library, in one list (the loader's).
int ListCardPictureIds(int* ids, int capacity);
const int kCardPictureCount = 1 + 5 + 3 + kFaceCount * 3 + 2;

// The picture of a card of a seat's hand, face up or face down; the back for a
// face that is no card.
int HandCardPicture(int seat, CardId id, int faceUp);
// A played card, always face up (the upright back for a face that is no card).
int PlayedCardPicture(CardId id);
// A card of the deal pile.
int PileCardPicture(CardId id, int faceUp);
// The three sizes of card pictures, each with its mask: upright 71 x 96, sideways
// 68 x 50 and the pile's 50 x 68.
const int kCardSizeLarge = 0;
const int kCardSizeSide = 1;
const int kCardSizePile = 2;
const int kCardSizes = 3;
// The size of a card picture; -1 for the tile, the masks and ids of no picture.
int CardSizeOfPicture(int pictureId);
int CardSizeWidth(int cardSize);
int CardSizeHeight(int cardSize);
int MaskOfCardSize(int cardSize);
// The mask that goes with a card picture (by its size), 0 for the tile and the masks.
int MaskOfPicture(int pictureId);
