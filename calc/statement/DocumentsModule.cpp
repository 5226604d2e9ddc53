/*
 * Finds and loads the shared library that reads .xlsx files and PDFs, and hands out its two entry
 * points. On Windows there is none, so the entries stay null and only a message is given.
 * Elsewhere documentsModulePaths lists candidates, loadDocumentsModule tries them in order with
 * dlopen and dlsym, and documentsModule keeps the result in a static.
 */
#include "statement/DocumentsModule.h"

#if defined(_WIN32)

std::vector<std::filesystem::path> documentsModulePaths()
{
    return {};
}

DocumentsModule loadDocumentsModule(const std::vector<std::filesystem::path> &)
{
    return {nullptr, nullptr,
            "这一版程序不能读取 .xlsx 和 PDF 文件：请另存为 CSV 或 .xls 文件后再打开。"};
}

const DocumentsModule &documentsModule()
{
    static const DocumentsModule module = loadDocumentsModule({});
    return module;
}

#else

#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

const char *const Remedy = "请重新安装本程序，或把明细另存为 CSV 或 .xls 文件后再打开。";

} // namespace

std::vector<std::filesystem::path> documentsModulePaths()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = program.parent_path();
    std::vector<std::filesystem::path> paths = {
        (folder / MIVO_DOCUMENTS_MODULE_FROM_BINDIR).lexically_normal()};
    // The closing slash makes the match end at a folder boundary: for a tree /a/build,
    // /a/build/bin matches but /a/build2/bin does not.
    const std::string buildTree = MIVO_DOCUMENTS_BUILD_TREE "/";
    if (!error && folder.string().compare(0, buildTree.size(), buildTree) == 0)
        paths.emplace_back(MIVO_DOCUMENTS_MODULE_IN_BUILD_TREE);
    return paths;
}

DocumentsModule loadDocumentsModule(const std::vector<std::filesystem::path> &paths)
{
    DocumentsModule module;
    std::string failure;
    for (const std::filesystem::path &path : paths) {
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            continue;
        // Local: the module's libraries stay its own.
        void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            failure = dlerror();
            continue;
        }
        module.parseXlsx = reinterpret_cast<DocumentsModule::ParseXlsx>(
            dlsym(handle, DocumentsModule::XlsxEntryName));
        module.parsePdf = reinterpret_cast<DocumentsModule::ParsePdf>(
            dlsym(handle, DocumentsModule::PdfEntryName));
        // The handle stays open on success, since both pointers lead into the loaded library.
        if (module.parseXlsx && module.parsePdf)
            return module;
        // One entry alone counts as a failure; both are cleared before dlclose so that none points
        // into an unloaded library.
        failure = "缺少读取的入口";
        module.parseXlsx = nullptr, module.parsePdf = nullptr;
        dlclose(handle);
    }
    const std::string name =
        paths.empty() ? "mivo-documents.so" : paths.front().filename().string();
    // With several paths, the message names the first one's file but gives the latest failure.
    module.problem = failure.empty()
                         ? "找不到读取 .xlsx 和 PDF 文件所需的组件 " + name + "，" + Remedy
                         : "读取 .xlsx 和 PDF 文件所需的组件 " + name + " 无法载入（" + failure +
                               "），" + Remedy;
    return module;
}

const DocumentsModule &documentsModule()
{
    // A retry assigns into the same object, so references handed out earlier see the loaded
    // entries too.
    static DocumentsModule module;
    if (!module.parseXlsx)
        module = loadDocumentsModule(documentsModulePaths());
    return module;
}

#endif
