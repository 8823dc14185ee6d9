// The readable source format of the game's data tables (content/objects/, content/avatars/):
//
//   # a comment line; text after " #" on a value line is a comment too
//   [hero]               -- a block header: the kind of record that follows
//   key = value          -- the record's fields
//   key = value          -- a key may repeat where the record has a list (cell, piece...)
//
// A file is a sequence of blocks; fields keep their order and their line numbers for messages.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct BlockField {
    std::string key;
    std::string value;
    int line = 0;
};

struct Block {
    std::string kind;
    std::string file;
    int line = 0;
    std::vector<BlockField> fields;

    // The value of the one field with that key; null when absent.
    const BlockField* Find(const std::string& key) const;
    std::vector<const BlockField*> FindAll(const std::string& key) const;
    // "file:line: " for messages about the block or one of its fields.
    std::string Where(const BlockField* field = nullptr) const;
};

bool ParseBlocks(const std::string& text, const std::string& fileName, std::vector<Block>* blocks, std::string* error);
bool LoadBlocks(const std::string& path, std::vector<Block>* blocks, std::string* error);

// Numbers and number lists of field values. False (with a message) on anything else.
bool ParseInt(const std::string& text, long min, long max, long* out);
// Whitespace- or comma-separated integers.
bool ParseIntList(const std::string& text, std::vector<long>* out);

}  // namespace tools
