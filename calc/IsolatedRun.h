#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Runs work that may crash or hang on hostile input (a third-party parser
// handed a damaged file) in a child process, and hands back the bytes it
// returns. Nothing when the child dies, fails or outlives `limit`, or when
// `growth` is given and its data outgrows what it inherits by more than
// that many bytes. Where there is no fork (Windows), the work runs in place.
std::optional<std::string> runIsolated(const std::function<std::string()> &work,
                                       std::chrono::milliseconds limit, std::size_t growth = 0);
