// The learners of one computer: names, folders, the list file and its damage.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "userdata/profile_list.h"

using vl::ProfileList;

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QStringList names(const ProfileList &list) {
  QStringList out;
  for (const auto &p : list.profiles()) out << p.name;
  return out;
}

TEST(ProfileList, OneLearnerWithoutAListKeepsTheFilesOfTheDataFolder) {
  QTemporaryDir dir;
  ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria"));
  list.load();
  EXPECT_TRUE(list.problem().isEmpty());
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.settingsFile(0), QDir(dir.path()).filePath(QStringLiteral("VL.ini")));
  EXPECT_EQ(list.recordFile(0), QDir(dir.path()).filePath(QStringLiteral("VL-registro.db")));
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("VL-alunos.json"))));  // nothing written
}

TEST(ProfileList, NamesFollowTheRulesAndSurviveAReload) {
  QTemporaryDir dir;
  ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria"));
  list.load();
  struct Case {
    const char *what;
    std::function<QString()> change;
    bool ok;
  } cases[] = {
      {"a new learner", [&] { return list.create(QStringLiteral("  João   da Silva ")); }, true},
      {"the same name in other case", [&] { return list.create(QStringLiteral("joão da silva")); }, false},
      {"an empty name", [&] { return list.create(QStringLiteral("   ")); }, false},
      {"a name too long", [&] { return list.create(QString(41, u'a')); }, false},
      {"a second new learner", [&] { return list.create(QStringLiteral("Ana")); }, true},
      {"a rename onto another's name", [&] { return list.rename(2, QStringLiteral("MARIA")); }, false},
      {"a rename", [&] { return list.rename(2, QStringLiteral("Ana Paula")); }, true},
      {"removing the learner in use", [&] { return list.remove(list.active()); }, false},
  };
  for (const Case &c : cases) EXPECT_EQ(c.change().isEmpty(), c.ok) << c.what;
  EXPECT_EQ(names(list), (QStringList{"maria", "João da Silva", "Ana Paula"}));
  EXPECT_TRUE(QFileInfo(list.folderPath(1)).isDir());
  EXPECT_TRUE(list.folderPath(1).startsWith(QDir(dir.path()).filePath(QStringLiteral("Alunos/"))));
  EXPECT_NE(list.folderPath(1), list.folderPath(2));

  ProfileList again(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("outro"));
  again.load();
  EXPECT_EQ(names(again), names(list));
  ASSERT_TRUE(again.setActive(2).isEmpty());
  const QString joao = again.folderPath(1);
  EXPECT_TRUE(again.remove(1).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(joao));
  EXPECT_EQ(again.active(), 1);  // still Ana Paula
  EXPECT_EQ(names(again), (QStringList{"maria", "Ana Paula"}));
}

TEST(ProfileList, RemovingTheFirstLearnerLeavesTheSharedResults) {
  QTemporaryDir dir;
  QDir root(dir.path());
  ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria"));
  list.load();
  ASSERT_TRUE(list.create(QStringLiteral("Ana")).isEmpty());
  for (const char *name : {"VL.ini", "VL-registro.db", "VL.exm", "VL.gme"})
    writeFile(root.filePath(QLatin1String(name)), "x");
  ASSERT_TRUE(list.setActive(1).isEmpty());
  ASSERT_TRUE(list.remove(0).isEmpty());
  EXPECT_FALSE(root.exists(QStringLiteral("VL.ini")));
  EXPECT_FALSE(root.exists(QStringLiteral("VL-registro.db")));
  EXPECT_TRUE(root.exists(QStringLiteral("VL.exm")));
  EXPECT_TRUE(root.exists(QStringLiteral("VL.gme")));
  EXPECT_EQ(names(list), QStringList{"Ana"});
}

TEST(ProfileList, ADamagedListIsSetAsideAndTheLearnersFoundByTheirFolders) {
  QTemporaryDir dir;
  QDir root(dir.path());
  ASSERT_TRUE(root.mkpath(QStringLiteral("Alunos/ana")));
  ASSERT_TRUE(root.mkpath(QStringLiteral("Alunos/joao")));
  for (const QByteArray &damage : {QByteArray("{\"alunos\": [{\"nome\": \"Ana\""), QByteArray("\x00\xff garbage", 10),
                                   QByteArray("{\"alunos\": []}")}) {
    writeFile(root.filePath(QStringLiteral("VL-alunos.json")), damage);
    ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria"));
    list.load();
    EXPECT_FALSE(list.problem().isEmpty());
    EXPECT_EQ(names(list), (QStringList{"maria", "ana", "joao"}));
    const QStringList aside = root.entryList({QStringLiteral("VL-alunos.json.danificado-*")});
    ASSERT_FALSE(aside.isEmpty());
    for (const QString &name : aside) root.remove(name);
  }
}

TEST(ProfileList, FoldersOutsideTheLearnersFolderAreNeverUsed) {
  QTemporaryDir dir;
  writeFile(QDir(dir.path()).filePath(QStringLiteral("VL-alunos.json")),
            R"({"alunos": [{"nome": "maria", "pasta": ""}, {"nome": "fora", "pasta": "../fora"},
                {"nome": "raiz", "pasta": "/etc"}, {"nome": "volta", "pasta": "Alunos/.."},
                {"nome": "fundo", "pasta": "Alunos/a/../../.."}, {"nome": "Ana", "pasta": "Alunos/ana"},
                {"nome": "ANA", "pasta": "Alunos/outra"}], "ativo": 9})");
  ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("x"));
  list.load();
  EXPECT_EQ(names(list), (QStringList{"maria", "Ana"}));
  EXPECT_EQ(list.active(), 1);  // clamped
}

TEST(ProfileList, AMissingFolderIsReported) {
  QTemporaryDir dir;
  ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("maria"));
  list.load();
  ASSERT_TRUE(list.create(QStringLiteral("Ana")).isEmpty());
  EXPECT_TRUE(list.folderProblem(1).isEmpty());
  ASSERT_TRUE(QDir(list.folderPath(1)).removeRecursively());
  EXPECT_TRUE(list.folderProblem(1).contains(QStringLiteral("não foi encontrada")));
  EXPECT_TRUE(list.folderProblem(0).isEmpty());
}

TEST(ProfileList, FreeNamesNumberTheTakenOnes) {
  QTemporaryDir dir;
  ProfileList list(dir.path(), QStringLiteral("VL.ini"), QStringLiteral("Ana"));
  list.load();
  EXPECT_EQ(list.freeName(QStringLiteral("Bia")), QStringLiteral("Bia"));
  EXPECT_EQ(list.freeName(QStringLiteral("ana")), QStringLiteral("ana (2)"));
  ASSERT_TRUE(list.create(QStringLiteral("Ana (2)")).isEmpty());
  EXPECT_EQ(list.freeName(QStringLiteral("Ana")), QStringLiteral("Ana (3)"));
  EXPECT_EQ(list.freeName(QStringLiteral("  \n ")), QStringLiteral("Aluno"));
}

}  // namespace
