/*
 * Reads asset files under a content root, at once through ReadNow or queued through LoadBytes.
 * Queued requests wait in m_pending until Update reads them on the calling thread with the same
 * ReadNow and hands the bytes or the error to their callbacks.
 */
#include "platform/services/resource_loader.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace hs {

ResourceLoader::ResourceLoader(std::string contentRoot) : m_root(std::move(contentRoot)) {
    // PathOf adds its own slash, so "/game/" is kept as "/game".
    if (!m_root.empty() && m_root.back() == '/') m_root.pop_back();
}

std::string ResourceLoader::PathOf(std::string_view assetName) const {
    std::string p = m_root;
    p += '/';
    p += assetName;
    return p;
}

bool ResourceLoader::Exists(std::string_view assetName) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(assetName), ec);
}

void ResourceLoader::LoadBytes(std::string assetName, int priority, BytesCallback done, std::size_t maxBytes) {
    m_pending.push_back({std::move(assetName), priority, std::move(done), maxBytes});
}

bool ResourceLoader::ReadNow(std::string_view assetName, std::string& out, std::string& error, std::size_t maxBytes) const {
    const std::string path = PathOf(assetName);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "Can not open '" + path + "': " + std::strerror(errno);
        return false;
    }
    out.clear();
    char buf[1 << 16];
    std::size_t n;
    while (out.size() < maxBytes && (n = std::fread(buf, 1, std::min(sizeof buf, maxBytes - out.size()), f)) > 0) out.append(buf, n);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) {
        error = "Can not read '" + path + "'.";
        return false;
    }
    return true;
}

void ResourceLoader::Update() {
    if (m_pending.empty()) return;
    std::vector<Request> batch;
    // Emptying the queue first lets a callback call LoadBytes without disturbing this loop; its
    // request waits for the next Update.
    batch.swap(m_pending);
    // Stable, so equal priorities finish in request order.
    std::stable_sort(batch.begin(), batch.end(), [](const Request& a, const Request& b) { return a.priority > b.priority; });
    for (Request& r : batch) {
        std::string bytes, error;
        const bool ok = ReadNow(r.assetName, bytes, error, r.maxBytes);
        r.done(ok, std::move(bytes), std::move(error));
    }
}

std::string ResourceLoader::FindContentRoot() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        fs::path p(base);
        SDL_free(base);
        // SDL's base path ends in a separator, which the first parent_path merely strips:
        // "/a/b/c/" tries "/a/b/c/", "/a/b/c", "/a/b", "/a".
        for (int i = 0; i < 4 && !p.empty(); ++i) {
            if (fs::is_directory(p / "Assets" / "Res", ec)) return p.string();
            p = p.parent_path();
        }
    }
    return fs::path(HS_ASSETS_DIR).parent_path().string();
}

} // namespace hs
