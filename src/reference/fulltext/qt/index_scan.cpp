#include "reference/fulltext/qt/index_scan.h"

#include <QMetaObject>

#include "common/module_message.h"
#include "data/orvanto_db.h"
#include "reference/fulltext/module_documents.h"
#include "reference/fulltext/qt/visible_text.h"

namespace vl::fulltext {

IndexScan::IndexScan(QString modulePath, QObject *parent) : QObject(parent), m_path(std::move(modulePath)) {}

IndexScan::~IndexScan() {
  m_cancel = true;
  if (m_thread.joinable()) m_thread.join();
}

void IndexScan::start() {
  if (m_thread.joinable()) return;
  m_thread = std::thread([this] { run(); });
}

std::unique_ptr<MemoryWordIndex> IndexScan::takeIndex() {
  std::lock_guard lock(m_mutex);
  return std::move(m_index);
}

void IndexScan::run() {
  QString error;
  int count = 0;
  try {
    TOrvantoDB database;
    database.setFileName(m_path.toStdString());
    database.setConnected(true);
    ModuleDocuments documents(database, richTextVisible);
    WordIndexBuilder builder;
    if (documents.collect([&](DocumentText &&d) { builder.add(d); }, &m_cancel)) {
      count = int(builder.documentCount());
      auto index = std::make_unique<MemoryWordIndex>(builder.finish());
      std::lock_guard lock(m_mutex);
      m_index = std::move(index);
    }
  } catch (const std::exception &e) {
    error = moduleErrorText(e);
  }
  m_done = true;
  if (m_cancel) return;
  // Delivered in the window's thread; dropped when the scan is gone by then.
  QMetaObject::invokeMethod(
      this, [this, error, count] { error.isEmpty() ? emit finished(count) : emit failed(error); },
      Qt::QueuedConnection);
}

}  // namespace vl::fulltext
