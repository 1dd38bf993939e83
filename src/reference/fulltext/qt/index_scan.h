#pragma once
// Builds the word index of a module that has none, in a thread of its own with its own connection
// to the module file, so the window never waits. Destroying the scan stops it.
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "reference/fulltext/word_index.h"

namespace vl::fulltext {

class IndexScan : public QObject {
  Q_OBJECT
 public:
  explicit IndexScan(QString modulePath, QObject *parent = nullptr);
  ~IndexScan() override;

  void start();
  bool running() const { return m_thread.joinable() && !m_done; }
  // The built index after finished(); null before or once taken.
  std::unique_ptr<MemoryWordIndex> takeIndex();

 signals:
  void finished(int documents);
  void failed(const QString &message);

 private:
  void run();

  QString m_path;
  std::thread m_thread;
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_done{false};
  std::mutex m_mutex;
  std::unique_ptr<MemoryWordIndex> m_index;
};

}  // namespace vl::fulltext
