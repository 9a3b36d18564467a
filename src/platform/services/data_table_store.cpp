/*
 * Reads tables of rows from text or binary assets and finds the rows by integer id. The store owns
 * the tables, while each table keeps a hash index from id to row pointer. Bytes come from the
 * resource loader, Parse picks the form by the asset's name, and the table appends, parses and
 * indexes one row at a time. A failed parse takes back every row that call had added. Rows explain
 * a failure through a thread-local message, which the table collects right after the failed call.
 * ReadData answers by event, ReadDataNow by its return value.
 */
#include "platform/services/data_table_store.h"

#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/services/resource_loader.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace hs {
namespace {

// One for each thread, so tables parsed on different threads do not mix up their messages.
thread_local std::string t_parseError;

// Length of the valid UTF-8 sequence at p (n bytes left), 0 when invalid.
std::size_t Utf8SequenceLength(const unsigned char* p, std::size_t n) {
    // Needs at least one byte at p. The bounds check in `cont` makes a sequence cut off by the end
    // of the text invalid, not read past it.
    const unsigned c = p[0];
    auto cont = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) { return i < n && p[i] >= lo && p[i] <= hi; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;  // no surrogates
    if (c == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    // Left over are stray continuation bytes, C0 and C1, which could only start overlong forms,
    // and everything from F5 up.
    return 0;
}

// UTF-8 validation states, each the bit offset of its transitions in a table entry.
// The error state is 0, so once in it every byte keeps it there.
constexpr std::uint64_t kUtf8Error = 0, kUtf8Accept = 6, kUtf8Tail1 = 12, kUtf8Tail2 = 18, kUtf8Tail3 = 24,
                        kUtf8AfterE0 = 30, kUtf8AfterED = 36, kUtf8AfterF0 = 42, kUtf8AfterF4 = 48;

// Each entry packs the next state for every current state, six bits apiece, at the offset that is
// the current state's own value. The highest offset is 48, so all of it fits in 64 bits. For E4 B8
// AD the states go from 6 to 18, to 12 and back to 6, which is Accept.
constexpr std::array<std::uint64_t, 256> MakeUtf8Table() {
    std::array<std::uint64_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
        // Or-ing is enough because no byte gets two transitions from the same state.
        auto to = [&](std::uint64_t from, std::uint64_t next) { t[b] |= next << from; };
        // From a character boundary.
        if (b < 0x80) to(kUtf8Accept, kUtf8Accept);
        else if (b >= 0xC2 && b <= 0xDF) to(kUtf8Accept, kUtf8Tail1);
        else if (b == 0xE0) to(kUtf8Accept, kUtf8AfterE0);
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) to(kUtf8Accept, kUtf8Tail2);
        else if (b == 0xED) to(kUtf8Accept, kUtf8AfterED);
        else if (b == 0xF0) to(kUtf8Accept, kUtf8AfterF0);
        else if (b >= 0xF1 && b <= 0xF3) to(kUtf8Accept, kUtf8Tail3);
        else if (b == 0xF4) to(kUtf8Accept, kUtf8AfterF4);
        // Inside a character.
        if (b >= 0x80 && b <= 0xBF) {
            // Each continuation byte leaves one fewer to come. The special states above apply to
            // the second byte alone and then join this countdown.
            to(kUtf8Tail1, kUtf8Accept);
            to(kUtf8Tail2, kUtf8Tail1);
            to(kUtf8Tail3, kUtf8Tail2);
        }
        if (b >= 0xA0 && b <= 0xBF) to(kUtf8AfterE0, kUtf8Tail1);   // no overlong forms
        if (b >= 0x80 && b <= 0x9F) to(kUtf8AfterED, kUtf8Tail1);   // no surrogates
        if (b >= 0x90 && b <= 0xBF) to(kUtf8AfterF0, kUtf8Tail2);
        if (b >= 0x80 && b <= 0x8F) to(kUtf8AfterF4, kUtf8Tail2);   // nothing above U+10FFFF
    }
    return t;
}
constexpr std::array<std::uint64_t, 256> kUtf8Table = MakeUtf8Table();
static_assert(kUtf8Error == 0, "unset table bits must lead to the error state");

// Gives s.size() when c does not occur, so callers can take the smaller of two results without a
// special case. `from` must not be past the end.
std::size_t FindOr(std::string_view s, char c, std::size_t from) {
    const void* hit = std::memchr(s.data() + from, c, s.size() - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - s.data()) : s.size();
}

} // namespace

DataRowBase::~DataRowBase() = default;
// A row's parser calls this before it returns false; the table picks the message up with
// TakeParseError.
void DataRowBase::SetParseError(std::string message) { t_parseError = std::move(message); }
std::string DataRowBase::TakeParseError() {
    std::string e;
    // The swap leaves the stored message empty, so it is reported once and cannot turn up for a
    // later row.
    e.swap(t_parseError);
    return e;
}

// The match is exact and case-sensitive. The length test comes first because the subtraction would
// wrap around for a name shorter than the suffix.
DataForm DataFormOf(std::string_view assetName) {
    constexpr std::string_view suffix = ".bytes";
    return assetName.size() >= suffix.size() && assetName.substr(assetName.size() - suffix.size()) == suffix
        ? DataForm::Binary : DataForm::Text;
}

bool IsValidUtf8(std::string_view text) {
    // A shift-based state machine: one table load and one shift a byte, no branches,
    // which matters because table text is mostly three-byte Chinese mixed with ASCII.
    // The text is cut in two at a character start and both halves run side by side, so
    // the shifts of one chain hide the latency of the other's. Valid text cut at a
    // character start gives two valid halves; invalid text fails in one of them.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t mid = n / 2;
    // Three steps are enough, as a valid character has at most three continuation bytes. In a
    // longer run the second half starts with a continuation byte and fails, which is right for
    // such text.
    for (int k = 0; k < 3 && mid < n && (p[mid] & 0xC0) == 0x80; ++k) ++mid;
    const std::size_t lenA = mid, lenB = n - mid, both = std::min(lenA, lenB);
    std::uint64_t a = kUtf8Accept, b = kUtf8Accept;
    for (std::size_t i = 0; i < both; ++i) {
        // The shift brings the next state into the low six bits. What lies above them is left over
        // from other states, so the state is masked each time it is used.
        a = kUtf8Table[p[i]] >> (a & 63);
        b = kUtf8Table[p[mid + i]] >> (b & 63);
    }
    // The halves can differ in length either way: 3 ASCII bytes split into 1 and 2, while moving
    // the cut forward makes the first half longer. At most one of these two loops does any work.
    for (std::size_t i = both; i < lenA; ++i) a = kUtf8Table[p[i]] >> (a & 63);
    for (std::size_t i = both; i < lenB; ++i) b = kUtf8Table[p[mid + i]] >> (b & 63);
    // Anything but Accept fails, which includes a text that stops in the middle of a character. An
    // empty text is valid.
    return (a & 63) == kUtf8Accept && (b & 63) == kUtf8Accept;
}

std::string ToValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n + 16);
    std::size_t i = 0;
    while (i < n) {
        const std::size_t len = Utf8SequenceLength(p + i, n - i);
        // Only one byte is given up at a time, so a good character right after a broken one is
        // kept: E4 B8 41 becomes two U+FFFD and an 'A'.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.data() + i, len);
            i += len;
        }
    }
    return out;
}

// Seven bits a byte, lowest first, with the high bit meaning that more follow: AC 02 is 0x2C + (2
// << 7) = 300. A negative number takes all five bytes.
bool Read7BitEncodedInt(const std::uint8_t* bytes, std::size_t size, std::size_t& pos, std::int32_t& value) {
    std::uint32_t result = 0;
    std::size_t p = pos;
    for (int i = 0; i < 5; ++i) {
        if (p >= size) return false;
        const std::uint8_t b = bytes[p++];
        if (i == 4) {
            // The fifth byte carries the top four bits only; more is not a 32-bit value.
            if (b > 0x0F) return false;
            result |= static_cast<std::uint32_t>(b) << 28;
            break;
        }
        result |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    // Both outputs are written only on success, so after a failure the caller's position still
    // points at the start of the number.
    value = static_cast<std::int32_t>(result);
    pos = p;
    return true;
}

void Write7BitEncodedInt(std::string& out, std::int32_t value) {
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too, after five
    // bytes. 300 is written as AC 02.
    auto v = static_cast<std::uint32_t>(value);
    while (v >= 0x80) {
        out += static_cast<char>(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out += static_cast<char>(static_cast<std::uint8_t>(v));
}

// ---- DataRowIndex ----

std::size_t DataRowIndex::SlotOf(std::int32_t id) const {
    // Ids come in dense runs (a segment's lines, a chapter's segments): keeping the low
    // bits keeps a run in neighbouring slots, and folding the high half in spreads ids
    // that differ only there (multiples of a power of two).
    const auto u = static_cast<std::uint32_t>(id);
    // The mask works only for a power of two. With 64 slots, 65536 lands in slot 1 and 131072 in
    // slot 2, where the low bits alone would put both in 0.
    return static_cast<std::size_t>(u ^ (u >> 16)) & (m_slots.size() - 1);
}

const DataRowBase* DataRowIndex::Find(std::int32_t id) const {
    if (m_slots.empty()) return nullptr;
    // Walks on from the home slot until it meets the id or a gap. It ends even for an unknown id,
    // because Insert keeps a quarter of the slots empty.
    for (std::size_t i = SlotOf(id);; i = (i + 1) & (m_slots.size() - 1)) {
        const Slot& s = m_slots[i];
        if (!s.row) return nullptr;
        if (s.id == id) return s.row;
    }
}

// Makes room ahead of time and never shrinks. Doubling from 64 keeps the size a power of two: 100
// rows need 404 / 3 slots, so 64 and 128 are passed over for 256.
void DataRowIndex::Reserve(std::size_t rows) {
    std::size_t slots = 64;
    while (slots * 3 < rows * 4 + 4) slots *= 2;
    if (slots > m_slots.size()) Grow(slots);
}

void DataRowIndex::Grow(std::size_t slots) {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.assign(slots, Slot{0, nullptr});
    // Insert counts the rows again as they go in. It does not call back into Grow here, since the
    // new table is larger than the one the rows came from.
    m_size = 0;
    for (const Slot& s : old)
        if (s.row) Insert(s.id, s.row);
}

// An id already present keeps its old row and gives false. A null pointer marks an empty slot, so
// `row` must not be null.
bool DataRowIndex::Insert(std::int32_t id, const DataRowBase* row) {
    if ((m_size + 1) * 4 > m_slots.size() * 3) Grow(m_slots.empty() ? 64 : m_slots.size() * 2);  // stay under 3/4 full
    for (std::size_t i = SlotOf(id);; i = (i + 1) & (m_slots.size() - 1)) {
        Slot& s = m_slots[i];
        if (!s.row) {
            s = Slot{id, row};
            ++m_size;
            return true;
        }
        if (s.id == id) return false;
    }
}

void DataRowIndex::Erase(std::int32_t id) {
    // With no slots the mask below would wrap around to all ones.
    if (m_slots.empty()) return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = SlotOf(id);
    while (m_slots[i].row && m_slots[i].id != id) i = (i + 1) & mask;
    if (!m_slots[i].row) return;
    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    m_slots[i].row = nullptr;
    --m_size;
    for (std::size_t j = (i + 1) & mask; m_slots[j].row; j = (j + 1) & mask) {
        const std::size_t home = SlotOf(m_slots[j].id);
        // Move j back into the hole when its home does not lie in (i, j].
        const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (!between) {
            // The hole moves to j, and the walk goes on from there until it meets an empty slot.
            // With the hole at 63 and j at 0, a row whose home is 63 moves back, while one whose
            // home is 0 stays.
            m_slots[i] = m_slots[j];
            m_slots[j].row = nullptr;
            i = j;
        }
    }
}

// ---- DataTableBase ----

DataTableBase::DataTableBase(std::string typeName, std::string name)
    : m_typeName(std::move(typeName)), m_name(std::move(name)) {}
DataTableBase::~DataTableBase() = default;

std::string DataTableBase::FullName() const { return m_name.empty() ? m_typeName : m_typeName + "." + m_name; }

const DataRowBase* DataTableBase::GetDataRowBase(int id) const { return m_index.Find(id); }

bool DataTableBase::ParseData(std::string_view data, DataForm form, std::string_view sourceName, std::string& error) {
    // Clears a message left over from earlier, so that it is not blamed on a row of this table.
    DataRowBase::TakeParseError();
    return form == DataForm::Binary ? ParseBinary(data, sourceName, error) : ParseText(data, sourceName, error);
}

// `row` must be the one appended last. On false it is not in `added`, so the caller has to remove
// it itself before it calls Rollback.
bool DataTableBase::AddRow(DataRowBase* row, std::vector<int>& added, std::string& why) {
    const int id = row->Id();
    if (!m_index.Insert(id, row)) {
        why = fmt::format("Already exist '{0}' in data table '{1}'.", id, FullName());
        return false;
    }
    added.push_back(id);
    KeepLastRow();
    return true;
}

void DataTableBase::Rollback(const std::vector<int>& added) {
    // Newest first, because RemoveLastRow works from the end and each id has to go together with
    // its own row. Rows from earlier parses stay.
    for (std::size_t i = added.size(); i-- > 0;) {
        m_index.Erase(added[i]);
        RemoveLastRow();
    }
}

bool DataTableBase::ParseText(std::string_view data, std::string_view source, std::string& error) {
    // A byte order mark would otherwise become part of the first row, and hide a '#' there.
    if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
    // Declared out here because `data` may go on to view it for the rest of the function.
    std::string cleaned;
    if (!IsValidUtf8(data)) {
        // Broken bytes would travel into labels and saves; mend them once here.
        cleaned = ToValidUtf8(data);
        data = cleaned;
    }
    std::vector<int> added;
    const std::size_t n = data.size();
    // Both positions are n when there is no further match. In a file with LF only, nextCr is
    // therefore found once, stays at n and is never looked for again.
    std::size_t pos = 0, nextLf = 0, nextCr = 0;
    bool lfKnown = false, crKnown = false;
    int line = 0;
    while (pos < n) {
        // Counts skipped lines too, so the number in an error is the one an editor shows.
        ++line;
        // Remember the next LF and CR so a file of one kind is scanned once for the other.
        if (!lfKnown || nextLf < pos) { nextLf = FindOr(data, '\n', pos); lfKnown = true; }
        if (!crKnown || nextCr < pos) { nextCr = FindOr(data, '\r', pos); crKnown = true; }
        const std::size_t eol = std::min(nextLf, nextCr);
        const std::string_view row = data.substr(pos, eol - pos);
        // LF, CR and CR LF each end one line: in "a\r\nb" the row ends at 1 and the next begins at
        // 3. A last line without an ending is read as well.
        pos = eol < n ? eol + ((data[eol] == '\r' && eol + 1 < n && data[eol + 1] == '\n') ? 2 : 1) : n;
        if (row.empty() || row[0] == '#') continue;

        DataRowBase* r = AppendRow();
        std::string why;
        if (!r->ParseDataRow(row)) {
            why = DataRowBase::TakeParseError();
            if (why.empty()) why = "The row can not be parsed.";
            // A row that failed is not in `added`, so it is taken off here before Rollback removes
            // the others.
            RemoveLastRow();
        } else if (AddRow(r, added, why)) {
            // A big table: guess its size from the first rows rather than grow the index step
            // by step; never more than one row per 16 bytes, whatever the first rows were.
            if (added.size() == 64 && pos < n) m_index.Reserve(m_index.Size() + std::min(n / pos * 64, n / 16) + 64);
            continue;
        } else {
            RemoveLastRow();
        }
        Rollback(added);
        error = fmt::format("{0}:{1}: {2}", source, line, why);
        return false;
    }
    return true;
}

// The data is a run of records, each a 7-bit encoded length followed by that many bytes. Empty
// data is a table without rows, and that counts as success.
bool DataTableBase::ParseBinary(std::string_view data, std::string_view source, std::string& error) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    const std::size_t n = data.size();
    std::vector<int> added;
    std::size_t pos = 0;
    int record = 0;
    while (pos < n) {
        ++record;
        // Kept for the error message, since reading the length moves pos on to the record's body.
        const std::size_t at = pos;
        std::int32_t length = 0;
        std::string why;
        if (!Read7BitEncodedInt(bytes, n, pos, length)) {
            why = "The record length is not a 7-bit encoded integer.";
        } else if (length < 0 || static_cast<std::size_t>(length) > n - pos) {
            why = fmt::format("The record length {0} runs past the end of the data ({1} bytes left).", length, n - pos);
        } else {
            DataRowBase* r = AppendRow();
            if (!r->ParseDataRow(bytes, pos, static_cast<std::size_t>(length))) {
                why = DataRowBase::TakeParseError();
                if (why.empty()) why = "The record can not be parsed.";
                RemoveLastRow();
            } else if (AddRow(r, added, why)) {
                // Moves by the stated length, not by what the row made use of, so a row that
                // leaves bytes unread does not throw off the next record.
                pos += static_cast<std::size_t>(length);
                continue;
            } else {
                RemoveLastRow();
            }
        }
        Rollback(added);
        error = fmt::format("{0}: record {1} at byte {2}: {3}", source, record, at, why);
        return false;
    }
    return true;
}

// ---- DataTableStore ----

DataTableStore::DataTableStore(ResourceLoader& loader, EventBus& bus) : m_loader(loader), m_bus(bus) {}
DataTableStore::~DataTableStore() = default;

// The pair of row type key and instance name has to be new; a second table for it is refused with
// a log entry and nullptr, and the first stays as it was.
DataTableBase* DataTableStore::Create(TypeKey key, std::string typeName, std::string_view instanceName, Maker make) {
    auto k = std::make_pair(key, std::string(instanceName));
    if (m_tables.count(k)) {
        Log::Error("Already exist data table '{0}'.", instanceName.empty() ? typeName : typeName + "." + std::string(instanceName));
        return nullptr;
    }
    auto table = make(std::move(typeName), std::string(instanceName));
    DataTableBase* raw = table.get();
    m_tables.emplace(std::move(k), std::move(table));
    // m_tables owns the table, while m_order keeps plain pointers in order of creation for the
    // searches and listings that go by name.
    m_order.push_back(raw);
    return raw;
}

const DataTableBase* DataTableStore::Find(TypeKey key, std::string_view instanceName) const {
    auto it = m_tables.find(std::make_pair(key, std::string(instanceName)));
    return it == m_tables.end() ? nullptr : it->second.get();
}

std::string DataTableStore::TypeNameOf(TypeKey key) const {
    auto it = m_typeNames.find(key);
    return it == m_typeNames.end() ? std::string("DataRow") : it->second;
}

void DataTableStore::RegisterRowType(std::string typeName, RowTypeFactory factory) {
    // Registering a name again replaces its earlier factory.
    m_factories[std::move(typeName)] = std::move(factory);
}

bool DataTableStore::HasRowType(std::string_view typeName) const { return m_factories.find(typeName) != m_factories.end(); }

DataTableBase* DataTableStore::CreateDataTable(std::string_view typeName, std::string_view instanceName) {
    auto it = m_factories.find(typeName);
    // An unknown type name gives nullptr without a log entry, and so does a name registered with
    // an empty factory.
    return it == m_factories.end() || !it->second ? nullptr : it->second(*this, instanceName);
}

const DataTableBase* DataTableStore::FindDataTable(std::string_view typeName, std::string_view instanceName) const {
    // Goes through all tables comparing both names, as the map is keyed by type key and not by
    // type name. Find is the direct way when the key is known.
    for (const DataTableBase* t : m_order)
        if (t->TypeName() == typeName && t->Name() == instanceName) return t;
    return nullptr;
}

std::vector<const DataTableBase*> DataTableStore::GetAllDataTables() const {
    return std::vector<const DataTableBase*>(m_order.begin(), m_order.end());
}

// A failure is logged here and also left in `error`, so both ways of reading report it alike.
bool DataTableStore::Parse(DataTableBase& table, std::string_view assetName, std::string_view bytes, std::string& error) {
    if (table.ParseData(bytes, DataFormOf(assetName), assetName, error)) return true;
    Log::Warning("Can not parse data table string with exception '{0}'.", error);
    return false;
}

void DataTableStore::ReadData(DataTableBase& table, std::string assetName, int priority, const void* userData) {
    DataTableBase* t = &table;
    // Copied before assetName is moved into the loader call, because the callback needs the name
    // for choosing the form and for the events.
    std::string name = assetName;
    m_loader.LoadBytes(std::move(assetName), priority,
        [self = Handle<DataTableStore>(this, m_life), t, name = std::move(name), userData](bool ok, std::string bytes, std::string error) {
            DataTableStore* store = self.get();
            if (!store) return;  // the store went away before the asset came
            // From here `ok` covers loading and parsing together, and `error` holds the message of
            // whichever failed. One event follows either way, with userData handed back as it
            // came.
            if (ok) ok = store->Parse(*t, name, bytes, error);
            if (ok)
                store->m_bus.Fire<LoadDataTableSuccessEventArgs>(store, t->TypeName(), t->Name(), name, userData);
            else
                store->m_bus.Fire<LoadDataTableFailureEventArgs>(store, t->TypeName(), t->Name(), name, std::move(error), userData);
        });
}

// Loads and parses before it returns and fires no event. A failed read leaves the table alone, and
// a failed parse puts it back as it was.
bool DataTableStore::ReadDataNow(DataTableBase& table, std::string_view assetName, std::string& error) {
    std::string bytes;
    if (!m_loader.ReadNow(assetName, bytes, error)) return false;
    return Parse(table, assetName, bytes, error);
}

} // namespace hs
