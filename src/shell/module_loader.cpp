#include "shell/module_loader.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "common/message_box.h"
#include "common/module_message.h"
#include "common/program_files.h"
#include "common/safe_format.h"
#include "common/system_error.h"
#include "shell/node_data.h"
#include "shell/picture_lists.h"
#include "shell/topic_tree.h"
#include "shell/vl_tables.h"

namespace vl {

namespace {

constexpr int kMaxLevel = 19;

// Position of a table in a module's table list; names compare ignoring case. −1 when absent.
int tablePosition(const QStringList &names, const QString &name) {
  if (name.trimmed().isEmpty()) return -1;
  for (int i = 0; i < names.size(); ++i)
    if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// QString::toUpper, with an identifier already in upper-case ASCII (nearly all) kept as it is.
QString upperCased(const QString &text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z')) return text.toUpper();
  return text;
}

}  // namespace

ModuleLoader::ModuleLoader(LoaderHost &host, ModuleList &modules, TVLTables &tables, TopicTree &tree,
                           PictureLists &pictures, ModuleDatabaseFactory factory)
    : m_host(host),
      m_modules(modules),
      m_tables(tables),
      m_tree(tree),
      m_pictures(pictures),
      m_factory(std::move(factory)) {}

ModuleLoader::Result ModuleLoader::LoadModule(const QString &filePath, QUuid &storedGuid, QString &storedVersion) {
  const auto fatalBox = [&](const QStringList &lines) {
    InfoBox(QStringList{QStringLiteral("Não foi possível instalar o módulo de Vialume"), u'\'' + filePath + u'\'',
                        QString()} +
                lines,
            QString::fromUtf8(kFatalCaption));
  };
  if (!FilePresent(filePath)) {
    fatalBox({SystemErrorText(ENOENT)});
    return Result::Failed;
  }

  Result result = Result::Failed;
  const int moduleIndex = static_cast<int>(m_modules.size());
  const int registryBase = m_tables.Count();
  const int nodeCountBefore = m_tree.nodeCount();
  const int contentsPicturesBefore = m_pictures.contentsCount();
  const int titlePicturesBefore = m_pictures.titleCount();
  std::vector<QString> topicIds;
  std::vector<int> gameLevels;
  m_modules.push_back({filePath, m_factory()});
  ModuleDatabase &database = *m_modules.back().database;
  m_host.setLoading(true);

  try {
    openModule(database, filePath, moduleIndex);
    const ModuleInfo info = database.info();

    const QString versionText = info.versionText();
    if (info.version[0] > 1) {
      storedVersion = versionText;
      InfoBox({info.title, QStringLiteral("Este módulo de Vialume é mais recente"),
               QStringLiteral("A versão deste módulo é ") + versionText});
      result = Result::TooNew;
    } else {
      const bool changed = versionText != storedVersion || storedGuid != info.guid;
      const QStringList names = database.tableNames();
      if (tablePosition(names, QStringLiteral("toc")) < 0) throw Fatal{{QStringLiteral("O módulo não é de Vialume.")}};

      if (changed) verifyTables(database, names);
      // Recorded only now: a module whose verification failed is verified again at the next start.
      storedVersion = versionText;
      storedGuid = info.guid;

      readToc(database, moduleIndex, registryBase, topicIds, gameLevels);
      result = Result::Loaded;
    }
  } catch (const Fatal &fatal) {
    fatalBox(fatal.lines);
  } catch (const ModuleError &error) {
    fatalBox(error.lines());
  } catch (const std::exception &error) {
    fatalBox(moduleProblem(error).lines());
  }

  // Clean-up, whatever happened.
  m_host.setTreeUpdates(true);
  if (result == Result::Loaded) {
    m_host.ShowStatus(QStringLiteral("Abrindo tabelas"));
    const int count = static_cast<int>(database.tableNames().size());
    for (int i = 0; i < count; ++i) {
      TVLTable &entry = m_tables.Add(database, i);
      entry.GameLevel = gameLevels[static_cast<size_t>(i)];
      entry.TopicId = topicIds[static_cast<size_t>(i)];
    }
  } else {
    m_host.ShowStatus(QStringLiteral("Desfazendo"));
    m_modules.erase(m_modules.begin() + moduleIndex);
    m_tree.truncate(nodeCountBefore);
    m_pictures.truncate(contentsPicturesBefore, titlePicturesBefore);
  }
  m_host.EndProgress();
  m_host.setLoading(false);
  return result;
}

// Opens the module file; a module already loaded (the same identity) is refused.
void ModuleLoader::openModule(ModuleDatabase &database, const QString &filePath, int moduleIndex) {
  m_host.BeginProgress(100);
  m_host.ShowStatus(SafeFormat(QStringLiteral("Abrindo módulo '%s'"), {filePath}));
  try {
    database.close();
    database.open(filePath);
  } catch (const ModuleError &error) {
    throw Fatal{error.lines()};
  } catch (const std::exception &error) {
    throw Fatal{moduleProblem(error).lines()};
  }
  m_host.EndProgress();
  const ModuleInfo info = database.info();
  for (int i = 0; i < moduleIndex; ++i)
    if (m_modules[static_cast<size_t>(i)].database->info().guid == info.guid)
      throw Fatal{{SafeFormat(QStringLiteral("Módulo já está carregado:|'%s'"), {info.description})}};
}

// The check values of every table (a new or changed module); a damaged table is fatal.
void ModuleLoader::verifyTables(ModuleDatabase &database, const QStringList &names) {
  m_host.BeginProgress(static_cast<int>(names.size()) * 100);
  for (const QString &name : names) {
    std::unique_ptr<ModuleTable> table = database.createTable(name);
    table->open();
    m_host.ShowStatus(SafeFormat(QStringLiteral("Carregando '%s'"), {name}));
    const bool sound = table->verify([this](int value) { m_host.ProgressReport(value); });
    if (!sound) throw Fatal{moduleDamage(SafeFormat(QStringLiteral("A Tabela '%s' está corrompida."), {name})).lines()};
    table->close();
  }
  m_host.EndProgress();
}

void ModuleLoader::readToc(ModuleDatabase &database, int moduleIndex, int registryBase, std::vector<QString> &topicIds,
                           std::vector<int> &gameLevels) {
  const QStringList names = database.tableNames();
  topicIds.assign(static_cast<size_t>(names.size()), QString());
  gameLevels.assign(static_cast<size_t>(names.size()), 0);

  std::unique_ptr<ModuleTable> toc = database.createTable(names.at(tablePosition(names, QStringLiteral("toc"))));
  toc->open();
  m_host.BeginProgress(toc->recordCount());
  m_host.ShowStatus(QStringLiteral("Lendo sumário"));
  m_host.setTreeUpdates(false);

  const TocPlace place{names, moduleIndex, registryBase, topicIds, gameLevels};
  int lastAtLevel[kMaxLevel + 1];
  std::fill(std::begin(lastAtLevel), std::end(lastAtLevel), -1);
  // The module's nodes join the tree together at the end (or when a failure ends the batch).
  TopicTree::Batch batch(m_tree);
  for (toc->first(); !toc->eof(); toc->next()) {
    m_host.advanceGauge();
    const int level = toc->asInteger(QStringLiteral("LEVEL"));
    const QString caption = toc->asText(QStringLiteral("CAPTION"));
    if (level < 1 || level > kMaxLevel)
      throw Fatal{moduleDamage(QStringLiteral("Nível inválido."), toc->tableName()).lines()};
    const int parent = level > 1 ? lastAtLevel[level - 1] : -1;

    auto data = std::make_unique<TNodeData>();
    const int pictureIndex = readNode(*toc, caption, place, *data);
    const int imageIndex = pictureIndex < 0 ? defaultTreePicture(data->Kind) : pictureIndex;
    lastAtLevel[level] = batch.append(parent, caption, std::move(data), imageIndex, pictureIndex);
  }
  batch.attach();
  toc->close();
  m_tree.refreshLookups();
  m_host.EndProgress();
  m_host.setTreeUpdates(true);
}

int ModuleLoader::readNode(ModuleTable &toc, const QString &caption, const TocPlace &place, TNodeData &node) {
  int pictureIndex = -1;
  const bool hasPictures = !toc.isNull(QStringLiteral("treeImage")) && !toc.isNull(QStringLiteral("titleImage"));
  if (hasPictures)
    pictureIndex = m_pictures.addTopicPictures(toc.asBytes(QStringLiteral("treeImage")),
                                               toc.asBytes(QStringLiteral("titleImage")));

  const QString title = toc.asText(QStringLiteral("TITLE"));
  node.Title = title.trimmed().isEmpty() ? caption : title;
  node.SectionSearch = toc.asText(QStringLiteral("SCT_SRCH"));
  node.SectionShow = toc.asText(QStringLiteral("SCT_SHOW"));
  node.TableName = toc.asText(QStringLiteral("TABLE"));
  node.CanRevise = toc.asBoolean(QStringLiteral("CANREVISED"));
  node.TopicId = upperCased(toc.asText(QStringLiteral("TOPIC_ID")));
  node.TopicNumber = topicNumberOf(node.TopicId);
  node.Kind = topicKindOf(toc.asText(QStringLiteral("TOPIC_TYPE")), toc.asText(QStringLiteral("TYPE")));
  node.ReadState = 0;
  node.InFavorites = false;
  node.ModuleIndex = place.moduleIndex;
  node.ViewSaved = false;
  readKindFields(toc, place, node);
  return pictureIndex;
}

void ModuleLoader::readKindFields(ModuleTable &toc, const TocPlace &place, TNodeData &node) {
  const auto positionOf = [&](const QString &name) { return tablePosition(place.names, name); };
  const auto tableIndex = [&](int position) { return position < 0 ? -1 : place.registryBase + position; };
  switch (node.Kind) {
    case KindTable: {
      const int position = positionOf(node.TableName);
      node.TableIndex = tableIndex(position);
      if (position >= 0) {
        node.Title = place.names.at(position);
        place.topicIds[static_cast<size_t>(position)] = node.TopicId;
        place.gameLevels[static_cast<size_t>(position)] = toc.asInteger(QStringLiteral("GAME_LEVEL"));
      }
      node.FieldList = toc.asText(QStringLiteral("FIELDS"));
      node.OrderList = toc.asText(QStringLiteral("ORDERS"));
      node.JumpField = toc.asText(QStringLiteral("JUMP"));
      node.SetOrder = toc.asInteger(QStringLiteral("SET_ORDER"));
      node.RecordNumber = 0;
      break;
    }
    case KindExam:
      node.TableIndex = tableIndex(positionOf(node.TableName));
      node.FieldList.clear();
      node.OrderList.clear();
      node.RecordNumber = 0;
      break;
    case KindHotImage:
      node.TableIndex = place.registryBase;
      node.RecordNumber = toc.recNo();
      node.ExampleTableIndex = tableIndex(positionOf(node.TableName));
      node.LegendTableIndex = tableIndex(positionOf(toc.asText(QStringLiteral("AUX"))));
      break;
    default:
      node.TableIndex = place.registryBase;
      node.RecordNumber = toc.recNo();
      break;
  }
}

}  // namespace vl
