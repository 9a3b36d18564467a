#pragma once
// A content root of the test's own, laid out as the game reads it (`Assets/...`): the
// forms and tables a test names are copied from the shipped game or written by the
// test; pictures, sounds and the font are linked in unchanged.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hs::test {

namespace fs = std::filesystem;

// The shipped Assets folder.
fs::path Shipped();

class Content {
public:
    // Makes Assets/Res/{DataTables,UI/UIForms,Fonts} under `root`.
    explicit Content(fs::path root);

    const fs::path& Root() const { return m_root; }
    std::string Str() const { return m_root.string(); }
    fs::path Assets() const { return m_root / "Assets"; }

    // Shipped form layouts by name (Res/UI/UIForms/<name>.json), copied.
    void CopyForms(std::initializer_list<std::string_view> names);
    // A shipped file or folder under Assets (as "Res/UI/LoadingUI.json"), copied or linked.
    void Copy(std::string_view rel);
    void Link(std::string_view rel);
    // The pictures, UI sounds and font of the shipped game.
    void LinkArtAndSounds();
    // A form layout of the test's own.
    void Layout(std::string_view form, std::string_view json);
    // A file under Assets written by the test.
    void Write(std::string_view rel, std::string_view bytes);
    // Everything shipped linked in but the Res folders named ("DataTables"), which are
    // copied so a test may change or break them. Returns the Res folder.
    fs::path LinkShippedCopying(std::initializer_list<std::string_view> copiedResFolders);

private:
    fs::path m_root;
};

} // namespace hs::test
