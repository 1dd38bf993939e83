#include "study/pages/profile_transfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

#include "study/learner_bundle.h"
#include "userdata/profile_list.h"

namespace vl {

namespace {

constexpr qint64 kMaxBundleBytes = qint64(1) << 30;

std::string stdBytes(const QByteArray &bytes) { return std::string(bytes.constData(), std::size_t(bytes.size())); }
QByteArray qtBytes(const std::string &bytes) { return QByteArray(bytes.data(), qsizetype(bytes.size())); }
QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QString exportProfile(const ProfileList &profiles, int index, const QString &outPath) {
  QByteArray settings;
  if (QFile file(profiles.settingsFile(index)); file.exists()) {
    if (!file.open(QIODevice::ReadOnly))
      return QStringLiteral("O arquivo de configurações do aluno não pôde ser lido: %1").arg(file.errorString());
    settings = file.readAll();
  }
  std::string bundle;
  try {
    const QString name = profiles.profiles().at(std::size_t(index)).name;
    bundle = study::packLearner(name.toStdString(), stdBytes(settings),
                                QFile::encodeName(profiles.recordFile(index)).toStdString());
  } catch (const std::runtime_error &error) {
    return fromUtf8(error.what());
  }
  QSaveFile out(outPath);
  if (!out.open(QIODevice::WriteOnly) || out.write(qtBytes(bundle)) != qint64(bundle.size()) || !out.commit())
    return QStringLiteral("O arquivo \"%1\" não pôde ser gravado: %2")
        .arg(QDir::toNativeSeparators(outPath), out.errorString());
  return {};
}

QString importProfile(ProfileList &profiles, const QString &inPath, int *added) {
  QFile file(inPath);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("O arquivo \"%1\" não pôde ser aberto: %2")
        .arg(QDir::toNativeSeparators(inPath), file.errorString());
  if (file.size() > kMaxBundleBytes) return QStringLiteral("O arquivo é grande demais para ser um aluno exportado.");
  std::string error;
  const auto bundle = study::unpackLearner(stdBytes(file.readAll()), error);
  if (!bundle) return fromUtf8(error);
  const QString scratch = QFileInfo(profiles.settingsFile(profiles.active())).absolutePath();
  if (const std::string problem = study::checkRecordBytes(bundle->record, QFile::encodeName(scratch).toStdString());
      !problem.empty())
    return fromUtf8(problem);
  const QString name = profiles.freeName(fromUtf8(bundle->name));
  std::vector<std::pair<QString, QByteArray>> files;
  if (!bundle->settings.empty())
    files.emplace_back(QFileInfo(profiles.settingsFile(0)).fileName(), qtBytes(bundle->settings));
  if (!bundle->record.empty()) files.emplace_back(ProfileList::recordFileName(), qtBytes(bundle->record));
  if (QString failure = profiles.createWithFiles(name, files); !failure.isEmpty()) return failure;
  if (added) *added = profiles.count() - 1;
  return {};
}

}  // namespace vl
