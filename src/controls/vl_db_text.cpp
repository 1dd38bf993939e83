#include "controls/vl_db_text.h"

namespace vl {

TVLDBText::TVLDBText(QWidget *parent) : TVLText(parent) { setAutoSize(false); }

TVLDBText::~TVLDBText() {
  if (m_dataSet) m_dataSet->detach(*this);
}

void TVLDBText::setDataSource(DataSet *dataSet) {
  if (dataSet == m_dataSet) return;
  if (m_dataSet) m_dataSet->detach(*this);
  m_dataSet = dataSet;
  if (m_dataSet) m_dataSet->attach(*this);
  refreshCaption();
}

void TVLDBText::setDataField(const QString &name) {
  if (name == m_field) return;
  m_field = name;
  refreshCaption();
}

Field *TVLDBText::field() const {
  if (!m_dataSet || !m_dataSet->active() || m_field.trimmed().isEmpty()) return nullptr;
  return m_dataSet->findField(m_field.trimmed().toStdString());
}

void TVLDBText::refreshCaption() {
  const Field *f = field();
  setCaption(f && !m_dataSet->isEmpty() ? QString::fromStdString(f->displayText()) : QString());
}

void TVLDBText::dataSetEvent(DataSet &, DataEvent event) {
  if (event == DataEvent::StateChanged) return;
  refreshCaption();
}

void TVLDBText::dataSetDestroyed(DataSet &) {
  m_dataSet = nullptr;
  refreshCaption();
}

}  // namespace vl
