#pragma once
// TVLDBText: a TVLText whose caption is the display text of one field of a data set's current
// record. The panel follows the data set's moves and changes; a closed data set or a missing
// field shows nothing; a data set destroyed first unhooks itself.
#include <QString>

#include "controls/vl_text.h"
#include "data/dataset.h"

namespace vl {

class TVLDBText : public TVLText, private DataSetObserver {
  Q_OBJECT
 public:
  explicit TVLDBText(QWidget *parent = nullptr);
  ~TVLDBText() override;

  DataSet *DataSource() const { return m_dataSet; }
  void setDataSource(DataSet *dataSet);
  const QString &DataField() const { return m_field; }
  void setDataField(const QString &name);

  // The field shown (null without a data set, a field name or an open data set).
  Field *field() const;
  // Re-reads the caption from the current record.
  void refreshCaption();

 private:
  void dataSetEvent(DataSet &dataSet, DataEvent event) override;
  void dataSetDestroyed(DataSet &dataSet) override;

  DataSet *m_dataSet = nullptr;
  QString m_field;
};

}  // namespace vl
