/*
 * Puts file contents on disk so that they outlast a crash, and builds two stores: one keeps typed
 * values in a JSON file of its own, the other hands its calls to a pluggable helper. The
 * preference store reads its file once, on construction, then works on a map in memory; changes
 * set a dirty flag, and saving turns the whole map into JSON text for the durable write. Contents
 * that don't parse are renamed aside before the store goes on empty. The settings store holds no
 * values itself: its calls first check that a helper is set, and fall back to a neutral answer or
 * the caller's default.
 */
#include "platform/services/settings.h"

#include "platform/app/web_app.h"
#include "platform/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hs {
namespace fs = std::filesystem;

namespace {

// Goes through char8_t so that the bytes are taken as UTF-8 on every platform. A path built from a
// plain char string would be read in the active code page on Windows, and names outside ASCII
// would miss their file.
fs::path NativePath(const std::string& utf8) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// Callers may pass no error string, so a null pointer just drops the text.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

#if !defined(_WIN32)

// Takes the error number as a value: a close or unlink made after the failing call can change
// errno, so callers with cleanup to do save it first.
std::string ErrnoText(const char* what, const std::string& path, int err) {
    return fmt::format("{0} '{1}': {2}", what, path, std::strerror(err));
}

// The folder whose entry the rename changes: "a/b.json" gives "a", "b.json" gives "." and
// "/b.json" gives "/", where cutting at the slash would leave an empty text.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One write may take fewer bytes than asked, so the loop goes on from where it stopped: with 10
// bytes to write and 4 taken, p moves on by 4 and 6 are left. A call interrupted by a signal is
// repeated; other errors end it with errno still set for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FlushToDevice(int fd) {
#if defined(__APPLE__)
    // fsync on Apple systems stops at the drive's cache; F_FULLFSYNC goes through it.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    // An interrupted flush is started again; a failure for another reason leaves errno for the
    // caller to read.
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// A rename changes the folder, not the file, so flushing the file's own descriptor does not make
// the new name last. This opens the folder itself and flushes that.
bool FlushFolder(const std::string& folder, std::string* error) {
    const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        SetError(error, ErrnoText("cannot open folder", folder, errno));
        return false;
    }
    bool ok = FlushToDevice(dfd);
    // Some file systems cannot flush a folder; the rename is done all the same.
    if (!ok && (errno == EINVAL || errno == ENOTSUP)) ok = true;
    if (!ok) SetError(error, ErrnoText("cannot flush folder", folder, errno));
    ::close(dfd);
    return ok;
}

#endif

// Picks a free name beside the file, stamped with local time. The stamp is exact to the second, so
// a second file put aside within the same second gets "-1", the next "-2" and so on up to "-9999";
// after that the result is empty, which both callers treat as failure.
std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
#if defined(_WIN32)
    // The Windows function takes the result first and the time second, the reverse of localtime_r.
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path + ".corrupt-" + stamp;
    std::error_code ec;
    if (!fs::exists(NativePath(base), ec)) return base;
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = fmt::format("{0}-{1}", base, n);
        if (!fs::exists(NativePath(candidate), ec)) return candidate;
    }
    return {};
}

} // namespace

bool WriteFileDurably(const std::string& path, std::string_view bytes, std::string* error) {
    // The temporary sits in the same folder because a rename replaces a file in one step only
    // within one file system. The name is fixed, so two writes to the same path must not run at
    // once.
    const std::string tmp = path + ".tmp";
#if defined(_WIN32)
    const std::wstring wtmp = NativePath(tmp).wstring(), wpath = NativePath(path).wstring();
    HANDLE h = CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SetError(error, fmt::format("cannot create '{0}' (error {1})", tmp, GetLastError()));
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD wrote = 0;
        // WriteFile counts in 32 bits, so large contents go out in pieces of at most 1 GiB: 2.5
        // GiB takes three calls of 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        ok = WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) != 0;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(h) != 0;
    // The handle is closed whether or not the write worked, hence the call stands before "&& ok".
    // It has to be closed before the move as well, since it was opened without sharing.
    ok = (CloseHandle(h) != 0) && ok;
    ok = ok && MoveFileExW(wtmp.c_str(), wpath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        SetError(error, fmt::format("cannot write '{0}' (error {1})", path, GetLastError()));
        DeleteFileW(wtmp.c_str());
    }
    return ok;
#else
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, ErrnoText("cannot create", tmp, errno));
        return false;
    }
    // The data must reach the device before the rename. Otherwise a power cut could leave the new
    // name pointing at contents that were never stored.
    if (!WriteAll(fd, bytes) || !FlushToDevice(fd)) {
        // Saved before the cleanup calls, which may set errno themselves.
        const int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot write", tmp, err));
        return false;
    }
    // Some file systems report a failed write only on close, so the result is checked before the
    // old file is replaced.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot close", tmp, err));
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        SetError(error, ErrnoText("cannot rename over", path, err));
        return false;
    }
    // The rename has taken place by now, so a false from here on means that the new contents are
    // at the path but not known to last.
    if (!FlushFolder(FolderOf(path), error)) return false;
    // In the browser the folder is a copy in memory: the write is done once IndexedDB has it.
    std::string why;
    if (!SyncPersistentData(&why)) {
        SetError(error, fmt::format("cannot store '{0}' in the browser: {1}", path, why));
        return false;
    }
    return true;
#endif
}

bool ReadWholeFile(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    out.clear();
    std::error_code ec;
    const fs::path p = NativePath(path);
    // Measuring first turns down a file over the cap before memory is taken for it. A missing file
    // also ends here, with the system's reason in ec.
    const auto size = fs::file_size(p, ec);
    if (ec) {
        SetError(error, fmt::format("cannot open '{0}': {1}", path, ec.message()));
        return false;
    }
    if (size > maxBytes) {
        SetError(error, fmt::format("'{0}' is too large ({1} bytes)", path, size));
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        SetError(error, fmt::format("cannot open '{0}': {1}", path, std::strerror(errno)));
        return false;
    }
    try {
        out.resize(static_cast<std::size_t>(size));
        in.read(out.data(), static_cast<std::streamsize>(out.size()));
        // The file may have shrunk since it was measured, so the text is cut to what was really
        // read. The short read leaves the stream failed, and the loop below then ends at once.
        out.resize(static_cast<std::size_t>(in.gcount()));
        // The file may have grown since it was measured; take the rest too, within the cap.
        char buf[4096];
        // The last piece is usually shorter than the buffer: read() then reports failure but
        // gcount() still holds its bytes. With 5000 bytes added since measuring, the passes append
        // 4096 and 904, and the next one gets 0 and stops.
        while (in.read(buf, sizeof buf) || in.gcount() > 0) {
            out.append(buf, static_cast<std::size_t>(in.gcount()));
            if (out.size() > maxBytes) {
                SetError(error, fmt::format("'{0}' is too large", path));
                out.clear();
                return false;
            }
        }
    } catch (const std::exception& e) {
        SetError(error, fmt::format("cannot read '{0}': {1}", path, e.what()));
        out.clear();
        return false;
    }
    if (in.bad()) {
        SetError(error, fmt::format("cannot read '{0}'", path));
        out.clear();
        return false;
    }
    return true;
}

// Renames within the same folder, so no contents are copied and the original path is free
// afterwards.
std::string MoveFileAside(const std::string& path) {
    const std::string aside = AsideName(path);
    std::error_code ec;
    if (!aside.empty()) fs::rename(NativePath(path), NativePath(aside), ec);
    if (aside.empty() || ec) {
        Log::Error("Cannot keep the unreadable file '{0}' aside: {1}", path, ec.message());
        return {};
    }
    Log::Error("Unreadable file '{0}' kept aside as '{1}'.", path, aside);
    return aside;
}

std::string CopyFileAside(const std::string& path, std::string_view bytes) {
    const std::string aside = AsideName(path);
    std::string error;
    // The copy goes through the durable write too, so an aside name never holds half a copy after
    // a crash.
    if (aside.empty() || !WriteFileDurably(aside, bytes, &error)) {
        Log::Error("Cannot keep a copy of '{0}' aside: {1}", path, error);
        return {};
    }
    Log::Error("A copy of '{0}' as it was read is kept aside as '{1}'.", path, aside);
    return aside;
}

// ---------------------------------------------------------------------------------
// PreferenceStore

PreferenceStore::PreferenceStore(std::string filePath) : m_path(std::move(filePath)) { Load(); }

// Saves just when something changed since the last successful save, so a store that was only read
// leaves its file alone.
PreferenceStore::~PreferenceStore() {
    if (m_dirty) Save();
}

// Leaves m_dirty as it is: values that come from the file are not changes. A missing file is the
// normal first run and gives an empty store without a log entry.
void PreferenceStore::Load() {
    m_values.clear();
    std::error_code ec;
    if (!fs::exists(NativePath(m_path), ec)) return;
    std::string text, error;
    if (!ReadWholeFile(m_path, text, &error)) {
        Log::Error("Preferences cannot be read: {0}", error);
        return;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and is
    // handled by the test below.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Preferences file '{0}' is not a JSON object.", m_path);
        MoveFileAside(m_path);
        return;
    }
    for (const auto& [key, v] : doc.items()) {
        // The JSON number's form decides the type: 2 becomes an int and 2.0 a float. 3000000000 is
        // above INT32_MAX, so it ends in the warning branch, as do booleans, nulls, arrays and
        // nested objects.
        if (v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX)
            m_values[key] = static_cast<int>(v.get<std::int64_t>());
        else if (v.is_number_float())
            m_values[key] = static_cast<float>(v.get<double>());
        else if (v.is_string())
            m_values[key] = v.get<std::string>();
        else
            Log::Warning("Preference '{0}' has a value of no known type; skipped.", key);
    }
}

// Writes the full map whether or not it is dirty. The flag is cleared only after a successful
// write, so after a failure the destructor tries once more.
bool PreferenceStore::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, v] : m_values) {
        // A float is stored as a double, which holds it exactly and is written with a decimal
        // point, so 2.0f comes back as a float rather than an int. JSON has no infinity or NaN;
        // those are stored as 0.0.
        if (const int* i = std::get_if<int>(&v)) doc[key] = *i;
        else if (const float* f = std::get_if<float>(&v)) doc[key] = std::isfinite(*f) ? static_cast<double>(*f) : 0.0;
        else doc[key] = std::get<std::string>(v);
    }
    std::string error;
    // Bytes that are not valid UTF-8 are replaced in the output; with the default handler dump()
    // would throw.
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!WriteFileDurably(m_path, text, &error)) {
        Log::Error("Preferences cannot be saved: {0}", error);
        return false;
    }
    m_dirty = false;
    return true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

// Removing a key that isn't there changes nothing and so causes no save.
void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

// No conversion between types: after SetFloat("x", 3) this answers the default, not 3. The same
// holds for the other getters.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Replaces the value and its type together, so a key that held a string holds an int afterwards.
// Setting an equal value still marks the store dirty.
void PreferenceStore::SetInt(std::string_view key, int value) {
    m_values.insert_or_assign(std::string(key), value);
    m_dirty = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    m_values.insert_or_assign(std::string(key), value);
    m_dirty = true;
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
    m_values.insert_or_assign(std::string(key), std::move(value));
    m_dirty = true;
}

// ---------------------------------------------------------------------------------
// SettingStore

SettingHelperBase::~SettingHelperBase() = default;

SettingStore::SettingStore(std::unique_ptr<SettingHelperBase> helper) : m_helper(std::move(helper)) {}
SettingStore::~SettingStore() = default;

// The gate in front of the helper. It logs at each call made without one, and callers must test it
// before touching m_helper, which may be null.
bool SettingStore::Ready() const {
    if (m_helper) return true;
    Log::Error("Setting helper is invalid.");
    return false;
}

int SettingStore::Count() const { return Ready() ? m_helper->Count() : 0; }
bool SettingStore::Load() { return Ready() && m_helper->Load(); }
bool SettingStore::Save() { return Ready() && m_helper->Save(); }

// nullopt has two sources: no helper is set, or the helper itself cannot list names.
std::optional<std::vector<std::string>> SettingStore::GetAllSettingNames() {
    if (!Ready()) return std::nullopt;
    return m_helper->GetAllSettingNames();
}
// Without a helper the caller's vector is left as it was, not cleared.
void SettingStore::GetAllSettingNames(std::vector<std::string>* results) {
    if (Ready()) m_helper->GetAllSettingNames(results);
}
bool SettingStore::HasSetting(std::string_view n) { return Ready() && m_helper->HasSetting(n); }
bool SettingStore::RemoveSetting(std::string_view n) { return Ready() && m_helper->RemoveSetting(n); }
void SettingStore::RemoveAllSettings() {
    if (Ready()) m_helper->RemoveAllSettings();
}

bool SettingStore::GetBool(std::string_view n) { return Ready() && m_helper->GetBool(n); }
// Without a helper the caller's default is the answer, while the overload without a default gives
// false.
bool SettingStore::GetBool(std::string_view n, bool d) { return Ready() ? m_helper->GetBool(n, d) : d; }
void SettingStore::SetBool(std::string_view n, bool v) {
    if (Ready()) m_helper->SetBool(n, v);
}
int SettingStore::GetInt(std::string_view n) { return Ready() ? m_helper->GetInt(n) : 0; }
int SettingStore::GetInt(std::string_view n, int d) { return Ready() ? m_helper->GetInt(n, d) : d; }
void SettingStore::SetInt(std::string_view n, int v) {
    if (Ready()) m_helper->SetInt(n, v);
}
float SettingStore::GetFloat(std::string_view n) { return Ready() ? m_helper->GetFloat(n) : 0.0f; }
float SettingStore::GetFloat(std::string_view n, float d) { return Ready() ? m_helper->GetFloat(n, d) : d; }
void SettingStore::SetFloat(std::string_view n, float v) {
    if (Ready()) m_helper->SetFloat(n, v);
}
std::string SettingStore::GetString(std::string_view n) { return Ready() ? m_helper->GetString(n) : std::string(); }
std::string SettingStore::GetString(std::string_view n, std::string_view d) {
    return Ready() ? m_helper->GetString(n, d) : std::string(d);
}
void SettingStore::SetString(std::string_view n, std::string v) {
    if (Ready()) m_helper->SetString(n, std::move(v));
}

// The object travels as shared_ptr<void>. The typed templates in the header cast it back to T
// without a check, so the helper has to return an object of the very type described by `type`.
std::shared_ptr<void> SettingStore::GetObject(const ObjectType& type, std::string_view n) {
    return Ready() ? m_helper->GetObject(type, n) : nullptr;
}
std::shared_ptr<void> SettingStore::GetObject(const ObjectType& type, std::string_view n, std::shared_ptr<void> d) {
    // d is moved only in the branch that has a helper, so it is still whole when it is returned as
    // the fallback.
    return Ready() ? m_helper->GetObject(type, n, std::move(d)) : d;
}
bool SettingStore::SetObject(std::string_view n, const ObjectType& type, const void* obj) {
    return Ready() && m_helper->SetObject(n, type, obj);
}

} // namespace hs
