#pragma once
// Installs the mistakes notebook in the main window: the "Revisão" topic's page and its exam
// command, the welcome topic's line "N revisões para hoje", and the recording of the subject
// exams' and sign games' answers.
#include <QString>

#include <functional>

namespace vl {

class ReviewPage;
class TformMain;
struct TNodeData;
namespace study {
class LearnerRecord;
}

inline const QString kReviewTopicId = QStringLiteral("REVI0001");
inline const QString kWelcomeTopicId = QStringLiteral("INTR0001");

bool isReviewTopic(const TNodeData *topic);

// `jump` shows a legal-basis target "TOPIC#anchor".
ReviewPage *installReview(TformMain &window, study::LearnerRecord &record, std::function<void(const QString &)> jump);

}  // namespace vl
