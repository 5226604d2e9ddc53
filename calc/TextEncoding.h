#pragma once

#include <optional>
#include <string>
#include <string_view>

// The encodings statement files come in, turned into UTF-8: UTF-8 with or
// without its byte-order mark, UTF-16 with a mark (a spreadsheet's "Unicode
// text") or without one, and otherwise GB18030, which also reads GBK and GB2312 files.
// Nothing when the bytes are none of these.
std::optional<std::string> decodeToUtf8(std::string_view bytes);

// GB18030 to UTF-8 through iconv; nothing on an invalid or cut-off sequence.
std::optional<std::string> gb18030ToUtf8(std::string_view bytes);
