#include "userdata/profile_list.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vl {

namespace {

const QString kListName = QStringLiteral("VL-alunos.json");
const QString kProfilesFolder = QStringLiteral("Alunos");
constexpr qint64 kMaxListBytes = 1 << 20;

// A folder name made of the learner's name: letters and digits without accents.
QString folderStem(const QString &name) {
  QString stem;
  for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
    if (c.isLetterOrNumber() && c.unicode() < 128)
      stem += c.toLower();
    else if ((c.isSpace() || c == u'-') && !stem.endsWith(u'-'))
      stem += u'-';
  }
  while (stem.endsWith(u'-')) stem.chop(1);
  return stem.isEmpty() ? QStringLiteral("aluno") : stem.left(24);
}

// A relative folder inside "Alunos", or empty; anything else in a list is refused.
bool safeFolder(const QString &folder) {
  if (folder.isEmpty()) return true;
  const QStringList parts = folder.split(u'/');
  return parts.size() == 2 && parts[0] == kProfilesFolder && !parts[1].isEmpty() && parts[1] != u"." &&
         parts[1] != u".." && !parts[1].contains(u'\\');
}

}  // namespace

ProfileList::ProfileList(QString dataFolder, QString settingsName, QString firstName)
    : m_dataFolder(std::move(dataFolder)), m_settingsName(std::move(settingsName)), m_firstName(std::move(firstName)) {
  if (m_firstName.trimmed().isEmpty()) m_firstName = QStringLiteral("Aluno");
  m_profiles = {{m_firstName.left(kMaxNameLength), QString()}};
}

QString ProfileList::recordFileName() { return QStringLiteral("VL-registro.db"); }

QString ProfileList::listPath() const { return QDir(m_dataFolder).filePath(kListName); }

void ProfileList::load() {
  m_problem.clear();
  QFile file(listPath());
  if (!file.exists()) return;
  QJsonParseError error{};
  QJsonDocument document;
  if (file.size() <= kMaxListBytes && file.open(QIODevice::ReadOnly))
    document = QJsonDocument::fromJson(file.readAll(), &error);
  std::vector<Profile> read;
  const QJsonArray array = document.object().value(QStringLiteral("alunos")).toArray();
  for (const QJsonValue &value : array) {
    const Profile p{value[QStringLiteral("nome")].toString().simplified().left(kMaxNameLength),
                    value[QStringLiteral("pasta")].toString()};
    const bool repeated = std::any_of(read.begin(), read.end(), [&](const Profile &q) {
      return q.name.compare(p.name, Qt::CaseInsensitive) == 0 || q.folder == p.folder;
    });
    if (!p.name.isEmpty() && safeFolder(p.folder) && !repeated) read.push_back(p);
  }
  if (read.empty() || document.isNull()) {
    recoverFromFolders();
    return;
  }
  m_profiles = std::move(read);
  m_active = std::clamp(document.object().value(QStringLiteral("ativo")).toInt(0), 0, count() - 1);
}

// The list cannot be read: it is set aside as it is and every folder under "Alunos" becomes a
// learner again, named after its folder.
void ProfileList::recoverFromFolders() {
  const QString aside = listPath() + QStringLiteral(".danificado-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QFile::rename(listPath(), aside);
  m_profiles = {{m_firstName.left(kMaxNameLength), QString()}};
  m_active = 0;
  const QDir folders(QDir(m_dataFolder).filePath(kProfilesFolder));
  for (const QString &entry : folders.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
    m_profiles.push_back({freeName(entry), kProfilesFolder + u'/' + entry});
  m_problem = QStringLiteral(
                  "A lista de alunos deste computador estava danificada e foi guardada como \"%1\". Os alunos "
                  "foram recuperados pelas suas pastas; confira os nomes em Arquivo > Trocar de aluno.")
                  .arg(QDir::toNativeSeparators(aside));
  save();
}

std::optional<int> ProfileList::find(const QString &name) const {
  for (int i = 0; i < count(); ++i)
    if (m_profiles[std::size_t(i)].name.compare(name.simplified(), Qt::CaseInsensitive) == 0) return i;
  return std::nullopt;
}

QString ProfileList::folderPath(int index) const {
  return QDir::cleanPath(QDir(m_dataFolder).filePath(m_profiles.at(std::size_t(index)).folder));
}
QString ProfileList::settingsFile(int index) const { return QDir(folderPath(index)).filePath(m_settingsName); }
QString ProfileList::recordFile(int index) const { return QDir(folderPath(index)).filePath(recordFileName()); }

QString ProfileList::folderProblem(int index) const {
  const Profile &p = m_profiles.at(std::size_t(index));
  if (p.folder.isEmpty()) return {};  // the user data folder: its own checks and notice apply
  const QFileInfo folder(folderPath(index));
  const QString where = QDir::toNativeSeparators(folder.filePath());
  if (!folder.isDir()) return QStringLiteral("A pasta do aluno \"%1\" não foi encontrada (%2).").arg(p.name, where);
  const QFileInfo settings(settingsFile(index));
  if (!folder.isReadable() || !folder.isExecutable() || (settings.exists() && !settings.isReadable()))
    return QStringLiteral("A pasta do aluno \"%1\" não pode ser lida (%2). Verifique as permissões dela.")
        .arg(p.name, where);
  if (!folder.isWritable())
    return QStringLiteral("A pasta do aluno \"%1\" não pode ser gravada (%2). Verifique as permissões dela.")
        .arg(p.name, where);
  return {};
}

QString ProfileList::checkName(const QString &name, int except) const {
  const QString trimmed = name.simplified();
  if (trimmed.isEmpty()) return QStringLiteral("Digite o nome do aluno.");
  if (trimmed.size() > kMaxNameLength)
    return QStringLiteral("O nome do aluno pode ter no máximo %1 caracteres.").arg(kMaxNameLength);
  if (const auto other = find(trimmed); other && *other != except)
    return QStringLiteral("Já existe um aluno chamado \"%1\".").arg(m_profiles[std::size_t(*other)].name);
  return {};
}

QString ProfileList::freeName(const QString &wanted) const {
  const QString base =
      wanted.simplified().isEmpty() ? QStringLiteral("Aluno") : wanted.simplified().left(kMaxNameLength - 5);
  QString name = base;
  for (int n = 2; find(name); ++n) name = QStringLiteral("%1 (%2)").arg(base).arg(n);
  return name;
}

QString ProfileList::newFolderFor(const QString &name) const {
  const QString stem = folderStem(name);
  const QDir root(m_dataFolder);
  QString folder = kProfilesFolder + u'/' + stem;
  for (int n = 2; root.exists(folder); ++n) folder = kProfilesFolder + u'/' + stem + u'-' + QString::number(n);
  return folder;
}

QString ProfileList::save() {
  QJsonArray array;
  for (const Profile &p : m_profiles)
    array.append(QJsonObject{{QStringLiteral("nome"), p.name}, {QStringLiteral("pasta"), p.folder}});
  const QJsonObject root{{QStringLiteral("alunos"), array}, {QStringLiteral("ativo"), m_active}};
  QSaveFile file(listPath());
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
    return QStringLiteral("A lista de alunos não pôde ser gravada em \"%1\": %2")
        .arg(QDir::toNativeSeparators(listPath()), file.errorString());
  return {};
}

// The first learner's files sit in the user data folder among the shared ones: only theirs go.
void ProfileList::removeFiles(const Profile &gone) const {
  const QDir root(m_dataFolder);
  if (!gone.folder.isEmpty()) {
    QDir(root.filePath(gone.folder)).removeRecursively();
    return;
  }
  for (const QString &name : {m_settingsName, recordFileName(), recordFileName() + QStringLiteral("-wal"),
                              recordFileName() + QStringLiteral("-shm")})
    QFile::remove(root.filePath(name));
}

QString ProfileList::setActive(int index) {
  if (index < 0 || index >= count()) return QStringLiteral("Aluno desconhecido.");
  m_active = index;
  return save();
}

QString ProfileList::create(const QString &name) { return createWithFiles(name, {}); }

QString ProfileList::createWithFiles(const QString &name, const std::vector<std::pair<QString, QByteArray>> &files) {
  if (QString error = checkName(name, -1); !error.isEmpty()) return error;
  const QString folder = newFolderFor(name);
  const QString path = QDir(m_dataFolder).filePath(folder);
  if (!QDir().mkpath(path))
    return QStringLiteral("A pasta do aluno não pôde ser criada em \"%1\".").arg(QDir::toNativeSeparators(path));
  for (const auto &[fileName, bytes] : files) {
    QSaveFile out(QDir(path).filePath(fileName));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
      QDir(path).removeRecursively();
      return QStringLiteral("O arquivo \"%1\" do aluno não pôde ser gravado: %2").arg(fileName, out.errorString());
    }
  }
  m_profiles.push_back({name.simplified(), folder});
  if (QString error = save(); !error.isEmpty()) {
    m_profiles.pop_back();
    QDir(path).removeRecursively();
    return error;
  }
  return {};
}

QString ProfileList::rename(int index, const QString &name) {
  if (index < 0 || index >= count()) return QStringLiteral("Aluno desconhecido.");
  if (QString error = checkName(name, index); !error.isEmpty()) return error;
  const QString old = m_profiles[std::size_t(index)].name;
  m_profiles[std::size_t(index)].name = name.simplified();
  if (QString error = save(); !error.isEmpty()) {
    m_profiles[std::size_t(index)].name = old;
    return error;
  }
  return {};
}

QString ProfileList::remove(int index) {
  if (index < 0 || index >= count()) return QStringLiteral("Aluno desconhecido.");
  if (index == m_active) return QStringLiteral("O aluno em uso não pode ser excluído. Troque de aluno antes.");
  const Profile gone = m_profiles[std::size_t(index)];
  m_profiles.erase(m_profiles.begin() + index);
  if (m_active > index) --m_active;
  if (QString error = save(); !error.isEmpty()) {
    m_profiles.insert(m_profiles.begin() + index, gone);
    if (m_active >= index) ++m_active;
    return error;
  }
  removeFiles(gone);
  return {};
}

}  // namespace vl
