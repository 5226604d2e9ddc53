/*
 * Turns a PDF's bytes into words with their places, page by page. parsePdfWords hands the work to
 * readWords, which checks size, lock and page count before it reads a page, then gathers the text
 * boxes that are not blank. A Refusal thrown on the way drops the words gathered so far and comes
 * back as a PdfWords with a message and no pages.
 */
#include "statement/PdfParser.h"

#include <limits>
#include <memory>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace Reconcile {

namespace {

const char *const Unreadable = "无法读取这个 PDF 文件（已损坏，或不是 PDF 文件）：请向银行重新下载"
                               "还款明细后再打开。";

// Thrown by readWords and caught in parsePdfWords; carries the words for the window.
struct Refusal
{
    std::string message;
};

// Swallows poppler's error messages, which would otherwise go to stderr.
void quiet(const std::string &, void *) {}

// Spaces, ideographic ones and no-break ones included.
bool isBlank(std::string_view text)
{
    // Strips one blank at a time from the front, by its UTF-8 bytes; the first other character
    // ends the search, and empty text counts as blank.
    while (!text.empty()) {
        if (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
            text.front() == '\n')
            text.remove_prefix(1);
        else if (text.substr(0, 3) == "\xE3\x80\x80")
            text.remove_prefix(3);
        else if (text.substr(0, 2) == "\xC2\xA0")
            text.remove_prefix(2);
        else
            return false;
    }
    return true;
}

std::string utf8Of(const poppler::ustring &text)
{
    const poppler::byte_array bytes = text.to_utf8();
    return std::string(bytes.begin(), bytes.end());
}

PdfWords readWords(std::string_view bytes, const PdfLimits &limits)
{
    poppler::set_debug_error_function(quiet, nullptr);
    // poppler takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw Refusal{Unreadable};
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!document)
        throw Refusal{Unreadable};
    if (document->is_locked())
        throw Refusal{
            "这个 PDF 文件设有密码：请用 PDF 阅读器去掉密码（或另存一份不加密的）后再打开。"};
    const int pageCount = document->pages();
    if (pageCount <= 0)
        throw Refusal{Unreadable};
    if (static_cast<std::size_t>(pageCount) > limits.pages)
        throw Refusal{"PDF 文件过大（超过 " + std::to_string(limits.pages) +
                      " 页）：请只打开这笔贷款的还款明细。"};
    PdfWords words;
    std::size_t total = 0;
    for (int p = 0; p < pageCount; ++p) {
        // Added before the page is opened, so a page that fails to open leaves an empty entry and
        // later pages keep their numbers.
        PdfPageWords &page = words.pages.emplace_back();
        const std::unique_ptr<poppler::page> source(document->create_page(p));
        if (!source)
            continue;
        for (const poppler::text_box &box : source->text_list()) {
            std::string text = utf8Of(box.text());
            if (isBlank(text))
                continue;
            // Counts across all pages: with a limit of 400000, word 400001 refuses the document.
            if (++total > limits.words)
                throw Refusal{"PDF 文件过大（超过 " + std::to_string(limits.words) +
                              " 个词）：请只打开这笔贷款的还款明细。"};
            const poppler::rectf place = box.bbox();
            page.push_back(
                PdfWord{std::move(text), place.left(), place.top(), place.right(), place.bottom()});
        }
    }
    if (total == 0)
        throw Refusal{"该PDF没有文字层，无法读取（可能是扫描件或图片）：请向银行索取可以复制文字的"
                      "电子版还款明细，或导出 CSV、Excel 文件后再打开。"};
    return words;
}

} // namespace

PdfWords parsePdfWords(std::string_view bytes, const PdfLimits &limits)
{
    try {
        return readWords(bytes, limits);
    } catch (const Refusal &refusal) {
        return PdfWords{{}, refusal.message};
    } catch (const std::bad_alloc &) {
        // Memory running out, as under a limit set by the caller, becomes a message too.
        return PdfWords{{}, "PDF 文件过大（读取时内存不够）：请只打开这笔贷款的还款明细。"};
    }
}

} // namespace Reconcile
