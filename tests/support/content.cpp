/*
 * Builds an asset tree under a root the test supplies, drawing on the folder compiled in as
 * HS_ASSETS_DIR. Copies belong to the test, while links lead back to the shipped files, so a write
 * through one changes the original. Copying, linking and writing make missing parent folders;
 * Layout relies on the one the constructor made.
 */
#include "support/content.h"

#include "support/sandbox.h"

namespace hs::test {

fs::path Shipped() { return fs::path(HS_ASSETS_DIR); }

Content::Content(fs::path root) : m_root(std::move(root)) {
    for (const char* sub : {"Res/DataTables", "Res/UI/UIForms", "Res/Fonts"}) fs::create_directories(Assets() / sub);
}

void Content::CopyForms(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) Copy("Res/UI/UIForms/" + std::string(name) + ".json");
}

void Content::Copy(std::string_view rel) {
    const fs::path to = Assets() / rel;
    fs::create_directories(to.parent_path());
    fs::copy(Shipped() / rel, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void Content::Link(std::string_view rel) {
    const fs::path from = Shipped() / rel, to = Assets() / rel;
    fs::create_directories(to.parent_path());
    if (fs::is_directory(from)) fs::create_directory_symlink(from, to);
    else fs::create_symlink(from, to);
}

void Content::LinkArtAndSounds() {
    // The font is linked as a single file because the constructor already made Res/Fonts, and a
    // symlink can't replace an existing folder.
    for (const char* rel : {"Res/Img", "Res/UI/UISounds", "Res/Fonts/MainFont.ttf"}) Link(rel);
}

void Content::Layout(std::string_view form, std::string_view json) {
    WriteFile(Assets() / "Res/UI/UIForms" / (std::string(form) + ".json"), json);
}

void Content::Write(std::string_view rel, std::string_view bytes) {
    const fs::path to = Assets() / rel;
    fs::create_directories(to.parent_path());
    WriteFile(to, bytes);
}

fs::path Content::LinkShippedCopying(std::initializer_list<std::string_view> copiedResFolders) {
    // The empty folders the constructor made give way to the shipped ones.
    fs::remove_all(Assets() / "Res");
    // Res stays a real folder so that its children can be linked or copied one by one.
    fs::create_directories(Assets() / "Res");
    for (const auto& e : fs::directory_iterator(Shipped()))
        if (e.path().filename() != "Res") Link(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(Shipped() / "Res")) {
        const std::string name = e.path().filename().string();
        bool copy = false;
        // Only whole top-level names match: "DataTables" is copied, but "UI/UIForms" matches
        // nothing and leaves UI linked.
        for (std::string_view c : copiedResFolders) copy = copy || name == c;
        if (copy) Copy("Res/" + name);
        else Link("Res/" + name);
    }
    return Assets() / "Res";
}

} // namespace hs::test
