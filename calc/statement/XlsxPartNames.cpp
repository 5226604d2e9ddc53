/*
 * Works on part names as text alone, without looking into the archive: a part's folder, cut after
 * its last "/", is what relative targets are joined to and where its "_rels/" lies.
 */
#include "statement/XlsxPartNames.h"

#include <algorithm>
#include <vector>

namespace Reconcile {

std::string folderOf(const std::string &part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship's target as a part name: relative to the source's folder,
// or from the archive's root when it starts with "/".
std::string resolvePartName(const std::string &folder, std::string_view target)
{
    // substr(0, 1) is valid on an empty target too, which then resolves to the folder without its
    // "/".
    std::string path =
        target.substr(0, 1) == "/" ? std::string(target.substr(1)) : folder + std::string(target);
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no "/" left, the end of the path closes the last segment, and `start` then passes
        // size() and ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, slash - start);
        if (segment == "..") {
            // A ".." at the root is dropped, so no name climbs above it: "xl/worksheets/" with
            // "../a.xml" gives "xl/a.xml".
            if (!segments.empty())
                segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string resolved;
    for (const std::string &segment : segments)
        resolved += (resolved.empty() ? "" : "/") + segment;
    return resolved;
}

std::string relationshipsOf(const std::string &part)
{
    const std::size_t slash = part.rfind('/');
    const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
    // An empty `part` gives "_rels/.rels", the package's own relationships.
    return folderOf(part) + "_rels/" + name + ".rels";
}

} // namespace Reconcile
