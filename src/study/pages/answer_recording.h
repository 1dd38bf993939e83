#pragma once
// The learner's record hears the subject exams and the sign games: every answer is added at once
// to an attempt of mode "prova" or "jogo" (a sign asked in a game becomes a sign item), so that
// the mistakes notebook gets their wrong answers. The exam and game windows behave as before.
#include <functional>

namespace vl {

class ExamLauncher;
class TVLTables;
namespace study {
class LearnerRecord;
}

// `changed` runs after each answer recorded (the due count may differ).
void installAnswerRecording(ExamLauncher &launcher, TVLTables &tables, study::LearnerRecord &record,
                            std::function<void()> changed);

}  // namespace vl
