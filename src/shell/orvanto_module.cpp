#include "shell/orvanto_module.h"

#include <utility>
#include <vector>

#include "common/cp1252_qt.h"
#include "data/data_error.h"
#include "data/orvanto_db.h"
#include "data/orvanto_table.h"
#include "engine/orvanto_error.h"
#include "engine/orvanto_guid.h"
#include "shell/module_factory.h"

namespace vl {

namespace {

std::string utf8(const QString &text) { return text.toUtf8().toStdString(); }
QString fromUtf8(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString fromStored(const std::string &text) {
  return fromCp1252(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

// Runs `work`, turning the engine's and the components' exceptions into ModuleError; `table`
// is named in the message when the error itself names none.
template <class F>
auto guarded(F &&work, const vl::TOrvantoTable *table = nullptr) -> decltype(work()) {
  try {
    return work();
  } catch (const ModuleError &) {
    throw;
  } catch (const std::exception &error) {
    throw ModuleError(moduleProblem(error, table ? fromUtf8(table->tableName()) : QString()));
  }
}

class OrvantoModuleTable : public ModuleTable {
 public:
  OrvantoModuleTable(TOrvantoDB &db, const QString &name) {
    m_table.setOrvantoDatabase(&db);
    m_table.setTableName(utf8(name));
  }
  QString tableName() const override { return fromUtf8(m_table.tableName()); }
  void open() override {
    m_fields.clear();
    m_nextField = 0;
    run([&] { m_table.open(); });
  }
  void close() override {
    m_fields.clear();
    m_nextField = 0;
    run([&] { m_table.close(); });
  }
  bool isOpen() const override { return m_table.active(); }
  int recordCount() override {
    return run([&] { return static_cast<int>(m_table.recordCount()); });
  }
  bool eof() override { return m_table.eof(); }
  void first() override {
    run([&] { m_table.first(); });
  }
  void next() override {
    run([&] { m_table.next(); });
  }
  int recNo() override {
    return run([&] { return static_cast<int>(m_table.recNo()); });
  }
  void setRecNo(int n) override {
    run([&] { m_table.setRecNo(static_cast<std::uint32_t>(std::max(1, n))); });
  }
  bool hasField(const QString &field) override { return fieldNamed(field) != nullptr; }
  int asInteger(const QString &field) override {
    return run([&] {
      const Field *f = fieldNamed(field);
      return f && !f->isNull() ? static_cast<int>(f->asInteger()) : 0;
    });
  }
  QString asText(const QString &field) override {
    return run([&] {
      const Field *f = fieldNamed(field);
      if (!f || f->isNull()) return QString();
      // A text column straight from its stored bytes: the loader reads a dozen texts of every topic.
      if (f->dataType() == FieldType::String || f->dataType() == FieldType::Memo) return fromStored(f->asBytes());
      return fromUtf8(f->asString());
    });
  }
  bool asBoolean(const QString &field) override {
    return run([&] {
      const Field *f = fieldNamed(field);
      return f && !f->isNull() && f->asBoolean();
    });
  }
  bool isNull(const QString &field) override {
    return run([&] {
      const Field *f = fieldNamed(field);
      return !f || f->isNull();
    });
  }
  QByteArray asBytes(const QString &field) override {
    return run([&] {
      const Field *f = fieldNamed(field);
      if (!f || f->isNull()) return QByteArray();
      const std::string bytes = f->asBytes();
      return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    });
  }
  bool verify(const std::function<void(int)> &progress) override {
    return run([&] { return m_table.verify([&](void *, std::uint8_t percent, bool &) { progress(percent); }); });
  }
  vl::TOrvantoTable *component() override { return &m_table; }

 private:
  // The field of a name, looked up once while the table stays open (the loader asks for the same
  // few names on every record).
  // A table has a few columns: a short list compared by length first beats hashing the name. A
  // reader asks for the same names in the same order on every record: the search starts after the
  // name found last, and a name given as the same literal as before is found without comparing
  // its characters.
  const Field *fieldNamed(const QString &name) {
    const size_t count = m_fields.size();
    for (size_t i = 0; i < count; ++i) {
      const auto &[known, field] = m_fields[(m_nextField + i) % count];
      if (known.constData() == name.constData() && known.size() == name.size()) {
        m_nextField = (m_nextField + i + 1) % count;
        return field;
      }
    }
    for (const auto &[known, field] : m_fields)
      if (known.size() == name.size() && known == name) return field;
    const Field *field = m_table.active() ? m_table.findField(utf8(name)) : nullptr;
    if (m_table.active()) m_fields.emplace_back(name, field);
    return field;
  }

  template <class F>
  auto run(F &&work) -> decltype(work()) {
    return guarded(std::forward<F>(work), &m_table);
  }

  vl::TOrvantoTable m_table;
  std::vector<std::pair<QString, const Field *>> m_fields;
  size_t m_nextField = 0;
};

}  // namespace

OrvantoModule::OrvantoModule() : m_db(std::make_unique<TOrvantoDB>()) {}
OrvantoModule::~OrvantoModule() = default;

void OrvantoModule::open(const QString &filePath) {
  guarded([&] {
    m_db->setConnected(false);
    m_db->setFileName(utf8(filePath));
    m_db->setConnected(true);
  });
}

void OrvantoModule::close() {
  guarded([&] { m_db->setConnected(false); });
}

QString OrvantoModule::fileName() const { return fromUtf8(m_db->fileName()); }

QStringList OrvantoModule::tableNames() const {
  QStringList names;
  for (const std::string &name : m_db->tableNames()) names << fromUtf8(name);
  return names;
}

ModuleInfo OrvantoModule::info() const {
  return guarded([&] {
    const TOrvanto_DB_Info source = m_db->getInfo();
    ModuleInfo info;
    info.title = fromStored(source.Title);
    info.description = fromStored(source.Description);
    info.guid = QUuid::fromString(QString::fromLatin1(orv::guidText(source.Guid)));
    info.version = source.Version;
    return info;
  });
}

std::unique_ptr<ModuleTable> OrvantoModule::createTable(const QString &tableName) {
  return std::make_unique<OrvantoModuleTable>(*m_db, tableName);
}

ModuleDatabaseFactory moduleDatabaseFactory() {
  return [] { return std::make_unique<OrvantoModule>(); };
}

}  // namespace vl
