#pragma once

#include <string>
#include <string_view>

// The names of a workbook package's parts, as its relationships give them.
namespace Reconcile {

// The folder a part lies in, with its trailing "/"; empty at the root.
std::string folderOf(const std::string &part);

// A relationship's target as a part name: relative to the source's folder,
// or from the archive's root when it starts with "/".
std::string resolvePartName(const std::string &folder, std::string_view target);

// The part that holds `part`'s relationships ("xl/_rels/workbook.xml.rels").
std::string relationshipsOf(const std::string &part);

} // namespace Reconcile
