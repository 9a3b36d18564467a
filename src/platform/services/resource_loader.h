#pragma once
// Loads asset files ("Assets/Res/...", relative to the content root) on request and
// reports back on the main loop: completions run inside Update(), highest priority
// first, so callers never see a result in the same call that asked for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

class ResourceLoader {
public:
    // contentRoot is the folder that holds "Assets".
    explicit ResourceLoader(std::string contentRoot);

    const std::string& ContentRoot() const { return m_root; }
    // Full path of an asset name such as "Assets/Res/DataTables/Music.txt".
    std::string PathOf(std::string_view assetName) const;
    bool Exists(std::string_view assetName) const;

    using BytesCallback = std::function<void(bool ok, std::string bytes, std::string error)>;
    // `maxBytes` reads only the start of the file (a format check of a file that its
    // user maps or streams itself later).
    void LoadBytes(std::string assetName, int priority, BytesCallback done, std::size_t maxBytes = SIZE_MAX);
    // Reads at once; false with an error message when the file cannot be read.
    bool ReadNow(std::string_view assetName, std::string& out, std::string& error, std::size_t maxBytes = SIZE_MAX) const;

    // Completes every request made before this call.
    void Update();
    std::size_t PendingCount() const { return m_pending.size(); }

    // Where the shipped content is: next to the executable or above it, else the
    // source tree the build came from.
    static std::string FindContentRoot();

private:
    struct Request {
        std::string assetName;
        int priority;
        BytesCallback done;
        std::size_t maxBytes;
    };
    std::string m_root;
    std::vector<Request> m_pending;
};

} // namespace hs
