#pragma once
// A folder of the test's own under the temp folder, removed with everything in it when
// the sandbox goes. Its name holds the process id and the running test's name made safe
// for a path (parameterised names hold '/'), so runs side by side never share one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hs::test {

namespace fs = std::filesystem;

class Sandbox {
public:
    explicit Sandbox(std::string_view label = "test");
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const fs::path& Path() const { return m_path; }
    std::string Str() const { return m_path.string(); }
    fs::path operator/(std::string_view name) const { return m_path / name; }
    std::string File(std::string_view name) const { return (m_path / name).string(); }
    // A folder inside, made if missing.
    fs::path Folder(std::string_view name) const;

private:
    fs::path m_path;
};

// Letters, digits, '-' and '_' kept; anything else becomes '_'.
std::string SafeName(std::string_view name);

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, std::string_view bytes);
// Every file name in the folder, sorted.
std::vector<std::string> FileNames(const fs::path& folder);

} // namespace hs::test
