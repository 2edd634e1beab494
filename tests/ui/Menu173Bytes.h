// The bytes of the player list's menu resource 173 as the resource compiler writes
// them: version 0, offset 0, one popup "playerlist" (0x10 | end) with 13 entries,
// the separators written as command 0 with an empty text, the last one ending.
#pragma once

#include <string>

namespace uitest {

inline std::string Menu173Hex() {
  return "0000 0000"
         "9000 70006c0061007900650072006c00690073007400 0000"  // popup "playerlist", last
         "0000 0580 680065006c006c006f00 0000"                 // "hello" 32773
         "0000 0000 0000"                                      // separator
         "0000 0b80 e68bc67ee14f6f60 0000"                     // 32779
         "0000 0000 0000"
         "0000 0780 a77e2b52 0000"                             // 32775
         "0000 0680 ef790652 0000"                             // 32774
         "0000 0880 f694505b 0000"                             // 32776
         "0000 0000 0000"
         "0000 0980 4151b88b0b774c72 0000"                     // 32777
         "0000 0000 0000"
         "0000 0480 7c54eb53a973b65b 0000"                     // 32772
         "0000 0000 0000"
         "8000 0a80 f78b426c0b774c72 0000";                    // 32778, ends
}

}  // namespace uitest
