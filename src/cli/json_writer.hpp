#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vardek {

// The text of a JSON string: quotes, backslash and control characters escaped, valid
// UTF-8 kept as it is, and each byte that is not part of valid UTF-8 written as the
// Latin-1 character of the same code (\u0080 to \u00ff), so the document is always valid.
std::string JsonString(std::string_view bytes);

// Builds one JSON document, compact, with the commas where they belong. Keys and values
// come in document order; a key is followed by exactly one value.
class JsonWriter {
 public:
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(std::string_view key);
  JsonWriter& String(std::string_view value);
  JsonWriter& Number(long long value);
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  // The document and a line feed.
  std::string Text() const { return text_ + "\n"; }

 private:
  void BeforeValue();

  std::string text_;
  // Per open object or array: whether it has a member yet.
  std::vector<bool> has_member_;
  bool after_key_ = false;
};

}  // namespace vardek
