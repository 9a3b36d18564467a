#pragma once
// Data table store: owns every loaded table for the run.
//
// A table holds rows of one row type (and has an optional instance name, so two
// tables of one type can live side by side). ReadData asks the resource loader for
// the asset, parses it when it arrives (".bytes" = binary records, anything else =
// tab-separated text) and fires LoadDataTableSuccessEventArgs or
// LoadDataTableFailureEventArgs on the event bus. A read that fails adds no rows.
// Rows are immutable once added and live as long as the store.
//
// Text form: lines end at LF, CR or CR LF; empty lines and lines starting with '#'
// are skipped; a UTF-8 byte order mark is dropped; invalid UTF-8 becomes U+FFFD.
// Binary form: records of a 7-bit encoded length followed by that many bytes.
// Parsing never throws and never reads outside the bytes it was given.
#include "platform/core/event_bus.h"
#include "platform/core/lifetime.h"
#include "platform/core/type_key.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hs {

class ResourceLoader;

class DataRowBase {
public:
    virtual ~DataRowBase();
    virtual int Id() const = 0;
    // One text line (no line break), or one binary record at bytes[start, start + length).
    virtual bool ParseDataRow(std::string_view row) = 0;
    virtual bool ParseDataRow(const std::uint8_t* bytes, std::size_t start, std::size_t length) = 0;

    // A row that answers false may say why; the table puts it in the read's error.
    // One slot per thread, cleared by the table before each row.
    static void SetParseError(std::string message);
    static std::string TakeParseError();
};

enum class DataForm { Text, Binary };

// The form an asset name asks for: ".bytes" is binary, anything else text.
DataForm DataFormOf(std::string_view assetName);

// UTF-8 checks for outside text (tables, names).
bool IsValidUtf8(std::string_view text);
// Every invalid sequence becomes U+FFFD; valid text comes back unchanged.
std::string ToValidUtf8(std::string_view text);

// 7-bit encoded 32-bit integers: seven bits a byte, lowest group first, high bit set
// when another byte follows; at most 5 bytes (negatives take 5). Reading answers false
// on a truncated or over-long value and leaves `pos` where it was.
bool Read7BitEncodedInt(const std::uint8_t* bytes, std::size_t size, std::size_t& pos, std::int32_t& value);
void Write7BitEncodedInt(std::string& out, std::int32_t value);

// Row by id: open addressing over a power-of-two array, so adding a row costs no
// allocation of its own (tables are filled in one go and never shrink).
class DataRowIndex {
public:
    const DataRowBase* Find(std::int32_t id) const;
    bool Insert(std::int32_t id, const DataRowBase* row);  // false when the id is there
    void Erase(std::int32_t id);
    void Reserve(std::size_t rows);  // room for that many without growing
    std::size_t Size() const { return m_size; }

private:
    struct Slot {
        std::int32_t id;
        const DataRowBase* row;  // nullptr: empty
    };
    std::size_t SlotOf(std::int32_t id) const;
    void Grow(std::size_t slots);

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
};

class DataTableBase {
public:
    DataTableBase(std::string typeName, std::string name);
    virtual ~DataTableBase();
    DataTableBase(const DataTableBase&) = delete;
    DataTableBase& operator=(const DataTableBase&) = delete;

    const std::string& TypeName() const { return m_typeName; }  // "DRMusic"
    const std::string& Name() const { return m_name; }          // instance name, empty when none
    std::string FullName() const;                                // "DRMusic" or "DRMusic.name"
    int Count() const { return static_cast<int>(m_index.Size()); }
    bool HasDataRow(int id) const { return m_index.Find(id) != nullptr; }
    const DataRowBase* GetDataRowBase(int id) const;
    // Rows in file order, untyped (tools).
    virtual std::vector<const DataRowBase*> GetAllDataRowBases() const = 0;

    // Parses a whole file and adds its rows. On any error nothing is added and
    // `error` says what and where ("<source>:<line>: ..."). Costs one pass over the
    // bytes plus the rows' own parsing.
    bool ParseData(std::string_view data, DataForm form, std::string_view sourceName, std::string& error);

protected:
    // A fresh default row at the back of the storage, not yet indexed.
    virtual DataRowBase* AppendRow() = 0;
    // Removes the row AppendRow gave last.
    virtual void RemoveLastRow() = 0;
    // The last appended row joins the file-order list.
    virtual void KeepLastRow() = 0;

private:
    bool ParseText(std::string_view data, std::string_view source, std::string& error);
    bool ParseBinary(std::string_view data, std::string_view source, std::string& error);
    bool AddRow(DataRowBase* row, std::vector<int>& added, std::string& why);
    void Rollback(const std::vector<int>& added);

    std::string m_typeName;
    std::string m_name;
    DataRowIndex m_index;
};

template <class T>
class DataTable final : public DataTableBase {
public:
    using DataTableBase::DataTableBase;

    const T* GetDataRow(int id) const { return static_cast<const T*>(GetDataRowBase(id)); }
    const std::vector<const T*>& GetAllDataRows() const { return m_rows; }
    std::vector<const DataRowBase*> GetAllDataRowBases() const override {
        return std::vector<const DataRowBase*>(m_rows.begin(), m_rows.end());
    }

protected:
    DataRowBase* AppendRow() override {
        // Chunks never reallocate, so row addresses stay put for the run.
        if (m_chunks.empty() || m_chunks.back().size() == m_chunks.back().capacity()) {
            const std::size_t next = m_chunks.empty() ? 16 : std::min<std::size_t>(m_chunks.back().capacity() * 2, 1024);
            m_chunks.emplace_back().reserve(next);
        }
        return &m_chunks.back().emplace_back();
    }
    void RemoveLastRow() override {
        if (m_rows.size() > 0 && m_rows.back() == &m_chunks.back().back()) m_rows.pop_back();
        m_chunks.back().pop_back();
        if (m_chunks.back().empty()) m_chunks.pop_back();
    }
    void KeepLastRow() override { m_rows.push_back(&m_chunks.back().back()); }

private:
    std::vector<std::vector<T>> m_chunks;
    std::vector<const T*> m_rows;
};

struct LoadDataTableSuccessEventArgs : EventOf<LoadDataTableSuccessEventArgs> {
    std::string DataRowType;         // "DRMusic"
    std::string DataTableName;       // instance name, empty when none
    std::string DataTableAssetName;
    const void* UserData;
    LoadDataTableSuccessEventArgs(std::string rowType, std::string tableName, std::string assetName, const void* userData)
        : DataRowType(std::move(rowType)), DataTableName(std::move(tableName)),
          DataTableAssetName(std::move(assetName)), UserData(userData) {}
};

struct LoadDataTableFailureEventArgs : EventOf<LoadDataTableFailureEventArgs> {
    std::string DataRowType;
    std::string DataTableName;
    std::string DataTableAssetName;
    std::string ErrorMessage;
    const void* UserData;
    LoadDataTableFailureEventArgs(std::string rowType, std::string tableName, std::string assetName,
                                  std::string errorMessage, const void* userData)
        : DataRowType(std::move(rowType)), DataTableName(std::move(tableName)),
          DataTableAssetName(std::move(assetName)), ErrorMessage(std::move(errorMessage)), UserData(userData) {}
};

class DataTableStore {
public:
    DataTableStore(ResourceLoader& loader, EventBus& bus);
    ~DataTableStore();
    DataTableStore(const DataTableStore&) = delete;
    DataTableStore& operator=(const DataTableStore&) = delete;

    // Makes an empty table; nullptr (and an error in the log) when it already exists.
    template <class T>
    DataTable<T>* CreateDataTable(std::string_view instanceName = {}) {
        return static_cast<DataTable<T>*>(Create(KeyOf<T>(), TypeNameOf(KeyOf<T>()), instanceName,
            [](std::string type, std::string name) -> std::unique_ptr<DataTableBase> {
                return std::make_unique<DataTable<T>>(std::move(type), std::move(name));
            }));
    }
    // nullptr when never created. A table whose read failed is there but empty.
    template <class T>
    const DataTable<T>* GetDataTable(std::string_view instanceName = {}) const {
        return static_cast<const DataTable<T>*>(Find(KeyOf<T>(), instanceName));
    }
    template <class T>
    bool HasDataTable(std::string_view instanceName = {}) const { return Find(KeyOf<T>(), instanceName) != nullptr; }

    // Row types by class name, so a table can be made from a name known only at run time.
    using RowTypeFactory = std::function<DataTableBase*(DataTableStore&, std::string_view instanceName)>;
    void RegisterRowType(std::string typeName, RowTypeFactory factory);
    template <class T>
    void RegisterRowType(std::string typeName) {
        m_typeNames[KeyOf<T>()] = typeName;
        m_typeKeys[typeName] = KeyOf<T>();
        RegisterRowType(std::move(typeName), [](DataTableStore& s, std::string_view name) -> DataTableBase* {
            return s.CreateDataTable<T>(name);
        });
    }
    bool HasRowType(std::string_view typeName) const;
    // By class name: nullptr when the type is unknown or the table exists already.
    DataTableBase* CreateDataTable(std::string_view typeName, std::string_view instanceName);
    const DataTableBase* FindDataTable(std::string_view typeName, std::string_view instanceName = {}) const;
    std::vector<const DataTableBase*> GetAllDataTables() const;  // in creation order
    int Count() const { return static_cast<int>(m_tables.size()); }

    // Reads the asset into the table through the resource loader; the result comes
    // as an event after the loader's Update(). Parse errors are logged as
    // "Can not parse data table string with exception '{0}'.".
    void ReadData(DataTableBase& table, std::string assetName, int priority, const void* userData);
    // The same at once, without the loader or events (tools, tests, benchmarks).
    bool ReadDataNow(DataTableBase& table, std::string_view assetName, std::string& error);

private:
    using Maker = std::unique_ptr<DataTableBase> (*)(std::string, std::string);
    DataTableBase* Create(TypeKey key, std::string typeName, std::string_view instanceName, Maker make);
    const DataTableBase* Find(TypeKey key, std::string_view instanceName) const;
    std::string TypeNameOf(TypeKey key) const;
    bool Parse(DataTableBase& table, std::string_view assetName, std::string_view bytes, std::string& error);

    ResourceLoader& m_loader;
    EventBus& m_bus;
    std::map<std::pair<TypeKey, std::string>, std::unique_ptr<DataTableBase>> m_tables;
    std::vector<DataTableBase*> m_order;
    std::map<std::string, RowTypeFactory, std::less<>> m_factories;
    std::map<std::string, TypeKey, std::less<>> m_typeKeys;
    std::unordered_map<TypeKey, std::string> m_typeNames;
    Lifetime m_life = std::make_shared<int>(0);  // last: ends first as the store goes
};

} // namespace hs
