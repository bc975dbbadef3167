/*
 * Checks the prefs store that keeps its values in memory, through the calls a game would make:
 * set, get with a default, delete, list and flush. One key holds one value of one type at a time,
 * and a get of another type falls back to the caller's default instead of converting. The listing
 * comes out in key order with the type of each value, and a flush leaves the values alone and adds
 * one to a count. Each test makes its own store, so no state passes between them.
 */
#include "platform/store/MemoryPrefsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
TEST(PrefTypeNameTest, NamesEveryType) {
    EXPECT_STREQ(PrefTypeName(PrefType::Int), "int");
    EXPECT_STREQ(PrefTypeName(PrefType::Float), "float");
    EXPECT_STREQ(PrefTypeName(PrefType::String), "string");
}

TEST(MemoryPrefsStoreTest, TypedValuesComeBackAsSet) {
    MemoryPrefsStore store;
    store.SetInt("volume", -7);
    // 0.25 is an exact binary fraction, so the float can be compared for equality.
    store.SetFloat("sensitivity", 0.25f);
    store.SetString("name", "Ada");

    EXPECT_TRUE(store.HasKey("volume"));
    EXPECT_EQ(store.GetInt("volume"), -7);
    EXPECT_EQ(store.GetFloat("sensitivity"), 0.25f);
    EXPECT_EQ(store.GetString("name"), "Ada");
    EXPECT_FALSE(store.HasKey("missing"));
}

// A missing key, and a key of another type, both give the caller's default.
TEST(MemoryPrefsStoreTest, MissingOrMismatchedKeysGiveTheDefault) {
    MemoryPrefsStore store;
    store.SetInt("i", 1);
    store.SetFloat("f", 2.0f);
    store.SetString("s", "three");

    // The defaults differ from anything stored, so a conversion would show: "f" holds 2.0, and a
    // converting read would give 2, not 42.
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetInt("f", 42), 42);
    EXPECT_EQ(store.GetInt("s", 42), 42);
    EXPECT_EQ(store.GetFloat("missing", 4.5f), 4.5f);
    EXPECT_EQ(store.GetFloat("i", 4.5f), 4.5f);
    EXPECT_EQ(store.GetFloat("s", 4.5f), 4.5f);
    EXPECT_EQ(store.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(store.GetString("i", "dflt"), "dflt");
    EXPECT_EQ(store.GetString("f", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
}

TEST(MemoryPrefsStoreTest, ASetReplacesAValueOfAnyType) {
    MemoryPrefsStore store;
    store.SetInt("k", 5);
    store.SetString("k", "now a string");
    // The default of -1 tells a replaced int from a kept one, which would still read 5.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now a string");
    store.SetFloat("k", 1.5f);
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("k"), 1.5f);
    // Three sets under one key leave one entry, so the types share a single set of keys.
    ASSERT_EQ(store.Entries().size(), 1u);
    EXPECT_EQ(store.Entries()[0].type(), PrefType::Float);
}

TEST(MemoryPrefsStoreTest, DeleteKeyAndDeleteAll) {
    MemoryPrefsStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Deleting a key that is not there is allowed and changes nothing.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.Entries().empty());
}

// The order is by character code, not by alphabet: "A" (65) comes before "a" (97), so "Alpha" and
// "alpha" are two keys, and both stand before "beta".
TEST(MemoryPrefsStoreTest, EntriesAreSortedByKeyWithTheirTypes) {
    MemoryPrefsStore store;
    store.SetString("zoom", "far");
    store.SetInt("Alpha", 1);
    store.SetFloat("beta", 2.0f);
    store.SetInt("alpha", 3);

    const std::vector<PrefEntry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "Alpha");
    EXPECT_EQ(entries[1].key, "alpha");
    EXPECT_EQ(entries[2].key, "beta");
    EXPECT_EQ(entries[3].key, "zoom");
    EXPECT_EQ(entries[1].value, PrefValue(3));
    EXPECT_EQ(entries[2].type(), PrefType::Float);
    EXPECT_EQ(entries[3].value, PrefValue(std::string("far")));
}

TEST(MemoryPrefsStoreTest, FlushSucceedsAndIsCounted) {
    MemoryPrefsStore store;
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_TRUE(store.Flush().ok());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Flush().ok());
    // Both flushes count, the first one too, though there was nothing to write.
    EXPECT_EQ(store.FlushCount(), 2);
    EXPECT_EQ(store.GetInt("a"), 1);
}

}  // namespace
}  // namespace platform
