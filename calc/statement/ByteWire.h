#pragma once

#include <cstring>
#include <string>

// Plain values and texts packed into bytes and read back in the same order,
// for handing data between processes of this program. Reading past the end
// marks the wire broken and gives zeros.
class ByteWire
{
public:
    std::string bytes;
    std::size_t pos = 0;
    bool broken = false;

    template <typename T> void put(T value)
    {
        bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
    }
    void put(const std::string &text)
    {
        put(text.size());
        bytes += text;
    }

    template <typename T> T take()
    {
        T value{};
        if (bytes.size() - pos < sizeof value) {
            broken = true;
            return value;
        }
        std::memcpy(&value, bytes.data() + pos, sizeof value);
        pos += sizeof value;
        return value;
    }
    std::string takeText()
    {
        const auto size = take<std::size_t>();
        if (broken || bytes.size() - pos < size) {
            broken = true;
            return {};
        }
        pos += size;
        return bytes.substr(pos - size, size);
    }
};
