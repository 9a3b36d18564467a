/*
 * Gives a test a scratch folder that lasts as long as its Sandbox object, plus small file helpers.
 * The constructor clears any leftover at its path before creating the folder. ReadFile returns an
 * empty string when the file can't be opened, and WriteFile needs the parent folder to exist.
 */
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <unistd.h>

namespace hs::test {

std::string SafeName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep) c = '_';
    }
    return out;
}

Sandbox::Sandbox(std::string_view label) {
    static std::atomic<int> counter{0};
    std::string name = "hs-" + std::string(label) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Outside a running test there is no info and the name ends at the counter, which keeps
    // several sandboxes of one process apart. Inside, "Cases/Names.Takes/Empty" becomes
    // "Cases_Names_Takes_Empty", cut to 80 characters.
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        name += "-" + SafeName(std::string(info->test_suite_name()) + "." + info->name()).substr(0, 80);
    m_path = fs::temp_directory_path() / name;
    std::error_code ec;
    fs::remove_all(m_path, ec);
    fs::create_directories(m_path);
}

Sandbox::~Sandbox() {
    // Failure goes into the error code, since an exception leaving a destructor would end the test
    // program.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path Sandbox::Folder(std::string_view name) const {
    const fs::path p = m_path / name;
    fs::create_directories(p);
    return p;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace hs::test
