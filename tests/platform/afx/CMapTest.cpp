/*
 * Tests the hash maps for storing, finding, replacing and removing entries, and above all for
 * walks that change the map on the way. A walk takes GetStartPosition and passes the position to
 * GetNextAssoc until it becomes NULL. The entry just returned may be removed before the next step,
 * which requires the position to have moved past it already. Walk order is not part of the
 * contract tested, so results are checked by counts, key-value relations or lookups.
 */
#include <afxtempl.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Copies a map into a std::map by a full walk. K may differ from the map's own key type, as with
// CString keys turned into std::string, and K(key) does the conversion.
template <class MAP, class K, class V>
std::map<K, V> Contents(const MAP& map)
{
    std::map<K, V> out;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        typename MAP::KeyType key{};
        V value{};
        map.GetNextAssoc(pos, key, value);
        out[K(key)] = value;
    }
    return out;
}

TEST(CMapTest, SetLookupReplaceAndRemove)
{
    CMapStringToString map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt("one", "1");
    map.SetAt("\xD5\x7C", "pipe-trail");
    map["two"] = "2";
    map.SetAt("one", "uno");  // replaces
    EXPECT_EQ(map.GetCount(), 3);
    CString value;
    EXPECT_TRUE(map.Lookup("one", value));
    EXPECT_EQ(value, "uno");
    EXPECT_TRUE(map.Lookup("\xD5\x7C", value));
    EXPECT_EQ(value, "pipe-trail");
    EXPECT_FALSE(map.Lookup("three", value));
    EXPECT_EQ(value, "pipe-trail");  // unchanged on a miss
    EXPECT_EQ(map["missing"], "");   // [] adds a default value
    EXPECT_EQ(map.GetCount(), 4);
    EXPECT_TRUE(map.RemoveKey("missing"));
    EXPECT_FALSE(map.RemoveKey("missing"));
    // Only asks that a null key and an empty one give the same answer; neither was stored.
    EXPECT_TRUE(map.Lookup(nullptr, value) == map.Lookup("", value));
    EXPECT_EQ((Contents<CMapStringToString, std::string, CString>(map).size()), 3u);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup("one", value));
    map["after"] = "x";
    EXPECT_EQ(map.GetCount(), 1);
}

TEST(CMapTest, RemovingTheEntryJustReturnedWhileWalking)
{
    // Few buckets so that chains are long and every removal case occurs: head of a
    // chain, middle, last in a bucket, last in the table.
    for (UINT buckets : {1u, 3u, 17u, 101u}) {
        // With 1 bucket all 200 entries share a single chain; with 101 a chain holds about two on
        // average.
        CMap<int, int, int, int> map;
        map.InitHashTable(buckets);
        for (int i = 0; i < 200; ++i)
            map[i] = i * 10;
        int seen = 0;
        for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
            int key = -1, value = -1;
            map.GetNextAssoc(pos, key, value);
            ASSERT_EQ(value, key * 10);
            ++seen;
            // Multiples of 3 stay: 0, 3, up to 198, which makes 67 entries. The other 133 are
            // removed during the walk, yet seen must still reach 200, so no removal may make the
            // walk skip or repeat an entry.
            if (key % 3 != 0) {
                EXPECT_TRUE(map.RemoveKey(key));
            }
        }
        EXPECT_EQ(seen, 200) << buckets;
        EXPECT_EQ(map.GetCount(), 67) << buckets;
        for (int i = 0; i < 200; ++i) {
            int value = 0;
            EXPECT_EQ(map.Lookup(i, value), i % 3 == 0) << i;
        }
    }
}

TEST(CMapTest, RemovingEverythingWhileWalking)
{
    CMapStringToPtr map;
    int x = 0;
    for (int i = 0; i < 50; ++i) {
        CString key;
        key.Format("key%d", i);
        map.SetAt(key, &x);
    }
    int seen = 0;
    for (POSITION pos = map.GetStartPosition(); pos != NULL;) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(value, &x);
        // key is the test's own CString, so it stays valid while its entry is being removed.
        EXPECT_TRUE(map.RemoveKey(key));
        ++seen;
    }
    EXPECT_EQ(seen, 50);
    EXPECT_TRUE(map.IsEmpty());
}

TEST(CMapTest, StartPositionOfAMapEmptiedBeforeTheFirstStep)
{
    CMapPtrToPtr map;
    int a = 0;
    map[&a] = &a;
    // The position is taken while an entry exists and used after that entry is gone. It therefore
    // cannot point at the entry itself; the first GetNextAssoc has to look for it, and on finding
    // none sets pos to NULL and leaves key as it was.
    POSITION pos = map.GetStartPosition();
    map.RemoveAll();
    void* key = nullptr;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(key, nullptr);
    map.GetNextAssoc(pos, key, value);  // NULL: nothing happens
    EXPECT_EQ(pos, nullptr);
}

TEST(CMapTest, InitHashTableKeepsExistingEntries)
{
    CMapWordToPtr map;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    int x = 0;
    for (WORD i = 0; i < 100; ++i)
        map[i] = &x + (i % 2);
    // An entry's bucket depends on the table size, so all 100 entries must be placed anew or
    // Lookup would search the wrong chains.
    map.InitHashTable(211);
    EXPECT_EQ(map.GetHashTableSize(), 211u);
    EXPECT_EQ(map.GetCount(), 100);
    for (WORD i = 0; i < 100; ++i) {
        void* v = nullptr;
        ASSERT_TRUE(map.Lookup(i, v));
        EXPECT_EQ(v, &x + (i % 2));
    }
    map.InitHashTable(0);  // ignored
    EXPECT_EQ(map.GetHashTableSize(), 211u);
    EXPECT_EQ((Contents<CMapWordToPtr, int, void*>(map).size()), 100u);
}

TEST(CMapTest, TemplateKeysAndTypedPointerMap)
{
    CMap<CString, const CString&, int, int> byName;
    byName[CString("a")] = 1;
    byName.SetAt(CString("b"), 2);
    int v = 0;
    EXPECT_TRUE(byName.Lookup(CString("b"), v));
    EXPECT_EQ(v, 2);
    // Both forms of a string key must hash alike, or an entry stored through one could not be
    // found through the other.
    EXPECT_EQ(HashKey<LPCTSTR>("abc"), HashKey<const CString&>(CString("abc")));

    CMap<DWORD, DWORD, CString, LPCTSTR> texts;
    // The largest and smallest DWORD are ordinary keys; neither may serve as a mark for an empty
    // slot.
    texts.SetAt(0xFFFFFFFFu, "max");
    texts.SetAt(0, "zero");
    CString t;
    EXPECT_TRUE(texts.Lookup(0xFFFFFFFFu, t));
    EXPECT_EQ(t, "max");

    struct Record {
        int id;
    };
    Record r{7};
    // Values are held as void* in the base map and come back as Record*; r stays owned by the
    // test.
    CTypedPtrMap<CMapStringToPtr, CString, Record*> records;
    records.SetAt("r", &r);
    Record* found = nullptr;
    EXPECT_TRUE(records.Lookup("r", found));
    EXPECT_EQ(found->id, 7);
    POSITION pos = records.GetStartPosition();
    CString key;
    records.GetNextAssoc(pos, key, found);
    EXPECT_EQ(key, "r");
    EXPECT_EQ(found, &r);
    EXPECT_EQ(records["r"], &r);
}

}  // namespace
