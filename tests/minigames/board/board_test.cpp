/*
 * Plays whole board meetings, both the scheduled board days and the politics meetings, and checks
 * the score, the calendar, the votes, the day summary and the reported events. A test loads the
 * board, answers the opening message and then lets a bot play, makes single members stand, or sets
 * the score and ends the meeting. Scheduled meetings finish in a dialog with Return and sometimes
 * a retry, politics meetings in a message that leads to the headquarters or back to the board.
 * Seeds are set where results of several plays are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/map/map.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "election/politics/politics_dialog.h"
#include "minigames/board/board.h"
#include "minigames/board/board_bot.h"
#include "minigames/board/board_models.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/minigames/board/board_fixture.h"

namespace vorn::test {
namespace {

// Days left on which a scheduled meeting is held. With one day less the calendar no longer calls
// it a board day.
constexpr int kBoardDay = 45;
const char* const kFinish = "Canvas/EventFinishDialog/insideBgr/";

bool finishShown() { return engine::GameObject::find("Canvas/EventFinishDialog") != nullptr; }

// The day passes when the opening message is answered, not when the meeting ends. The retry shows
// the same message again, so the test makes sure that answering it a second time leaves the
// calendar alone.
TEST_F(BoardTest, ABoardDayPassesItsDayOnceAndItsVideoRetryPassesNone) {
    startAds();
    Calendar::setDaysLeft(kBoardDay);
    loadBoard(false);
    EXPECT_FALSE(find("Canvas/Screen/finishPanel") == nullptr);
    answerMessage("START_BOARD_INFO");
    EXPECT_EQ(Calendar::daysLeft(), kBoardDay - 1);
    EXPECT_TRUE(Calendar::showSummaryFlag());
    EXPECT_EQ(find("Canvas/Screen/finishPanel"), nullptr);

    engine::GameObject::create("bot")->addComponent<BoardBot>(script(), 1.0f);
    // The whole meeting and then the 5.5 s until the finish dialog is up.
    seconds(board().levelData["time"].n() + 5.5f);
    ASSERT_TRUE(finishShown());
    tap(std::string(kFinish) + "reviveButton");
    watchVideo();
    seconds(0.5f);
    ASSERT_EQ(scene(), "Board");
    // The retry is spent now, which is why the second finish offers no revive button.
    EXPECT_FALSE(Map::canMiniGameRevive);

    seconds(3.6f);
    answerMessage("START_BOARD_INFO");
    EXPECT_EQ(Calendar::daysLeft(), kBoardDay - 1) << "a retry is the same board";
    endWith(80.0f);
    ASSERT_TRUE(finishShown());
    EXPECT_EQ(find(std::string(kFinish) + "reviveButton"), nullptr);
    // Taken with the finish dialog still open, because the summary line and the votes are expected
    // to come with Return.
    const int lines = summaryLines();
    const float own = share("");
    tap(std::string(kFinish) + "returnButton");
    seconds(0.5f);
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(Calendar::daysLeft(), kBoardDay - 1);
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_GT(share(""), own);
    // The first play is reported as a restart alone. Its own result is dropped, since only the
    // retry is settled.
    EXPECT_EQ(reported(), (std::vector<std::string>{"minigame_tokmak_restart_video", "minigame_tokmak_success"}));
}

TEST_F(BoardTest, AStaleRetryTokenNeitherKeepsTheBoardDayNorTakesAwayItsRetry) {
    Map::canMiniGameRevive = false;  // spent by an earlier action's retry
    Calendar::setDaysLeft(kBoardDay);
    loadBoard(false);
    answerMessage("START_BOARD_INFO");
    EXPECT_EQ(Calendar::daysLeft(), kBoardDay - 1);
    EXPECT_FALSE(Calendar::isBoardDay(Calendar::daysLeft()));
    endWith(30.0f);
    // The token was spent before the load, so the button can be there only if a new board day
    // renews it.
    EXPECT_NE(find(std::string(kFinish) + "reviveButton"), nullptr);
}

// Members are made to stand one at a time on a quiet level, so the change in score comes from the
// one member being watched.
TEST_F(BoardTest, ScoringSilencedAndTalkingOpponentsAndCheeringAndHitSupporters) {
    quietLevel();
    loadBoard(false);
    answerMessage("START_BOARD_INFO");
    const JsonNode level = board().levelData;
    const float rate = level["muhalifPoint"].n();
    const float gavel = level["tokmakPoint"].n();
    const float miss = level["missPoint"].n();
    // The gavel lands 0.4 s after the tap. A tapped opponent's marks go at once; a tapped
    // supporter cheers on until it lands.
    const float swing = 0.4f;
    struct Case {
        const char* name;
        bool supporter;
        float tapAfter;  // seconds after standing up; < 0: never tapped
        float watch;     // seconds watched in all
        float expected;
    };
    // Members start to talk or cheer about 1 s after standing. An opponent's seconds cost more and
    // more: 3 s of talk take rate * (1 + 2 + 3) = 6 rates, and the gavel's points come on top if
    // he is then silenced. A supporter tapped at 1.5 s has cheered 0.5 s and goes on for the 0.4 s
    // swing, which earns 0.9 rates less the miss. One left alone pays the miss too.
    const Case cases[] = {
        {"an opponent silenced before he talks", false, 0.5f, 1.0f, gavel},
        {"an opponent left talking 3 s", false, -1.0f, 4.0f, -rate * (1 + 2 + 3)},
        {"an opponent silenced after 3 s of talking", false, 4.0f, 4.6f, -rate * 6 + gavel},
        {"a supporter left to cheer", true, -1.0f, 4.3f, rate * Muhalif::kSupportSeconds - miss},
        {"a supporter hit while cheering", true, 1.5f, 2.1f, rate * (0.5f + swing) - miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Muhalif& member = standUp(c.supporter);
        // Set after standUp, so points from members tried before are out of the count, and in the
        // middle of the scale to leave room both ways.
        board().setHealth(50.0f);
        if (c.tapAfter >= 0.0f) {
            seconds(c.tapAfter);
            click(member);
            // click() runs two frames itself, so the watch lasts slightly longer than the table
            // says. The tolerance of 0.25 takes that in.
            seconds(c.watch - c.tapAfter);
        } else {
            seconds(c.watch);
        }
        EXPECT_NEAR(board().health() - 50.0f, c.expected, 0.25f);
        // An opponent who is never tapped is the one case that does not sit down by itself.
        if (c.tapAfter >= 0.0f || c.supporter) {
            EXPECT_FALSE(member.isStanding());
        }
        // Sat down by hand, or he would talk on and spoil the next case's score.
        if (member.isStanding()) {
            member.preSit();
            member.sit();
        }
        // Past the cooldown the member is back among those waiting, so standUp does not run short
        // of members.
        seconds(level["cooldown"].n() + 0.1f);
    }
}

TEST_F(BoardTest, AMemberSitsDownOnceHoweverManyTimesHeIsSatDown) {
    quietLevel();
    loadBoard(false);
    answerMessage("START_BOARD_INFO");
    const float gavel = board().levelData["tokmakPoint"].n();
    const float miss = board().levelData["missPoint"].n();
    const float rate = board().levelData["muhalifPoint"].n();

    Muhalif& opponent = standUp(false);
    board().setHealth(50.0f);
    seconds(0.5f);
    // Two direct blows and a click fall on the same opponent within one swing; the gavel's points
    // may be given once.
    board().hammer(opponent);
    board().hammer(opponent);
    click(opponent);
    seconds(0.6f);
    // He was hit 0.5 s after standing, before any talk, so no rate enters the sum and the
    // tolerance can be tight.
    EXPECT_NEAR(board().health(), 50.0f + gavel, 0.01f);

    // The gavel is still on its way when the supporter's own time runs out.
    Muhalif& supporter = standUp(true);
    board().setHealth(50.0f);
    // The click comes 0.15 s before his cheering ends and the gavel needs 0.4 s, so it lands about
    // 0.25 s after he has sat down by himself. The miss must be charged once, not for both.
    seconds(Muhalif::kTalkDelay + Muhalif::kSupportSeconds - 0.15f);
    click(supporter);
    seconds(0.8f);
    EXPECT_FALSE(supporter.isStanding());
    EXPECT_NEAR(board().health(), 50.0f + rate * Muhalif::kSupportSeconds - miss, 0.25f);
    // Back in the list once, after the cooldown.
    seconds(board().levelData["cooldown"].n() + 0.2f);
    // Two returns to the waiting list would put him there twice, and he could then be made to
    // stand while already standing.
    int waiting = 0;
    for (const auto& member : board().muhalifs) waiting += member.get() == &supporter ? 1 : 0;
    EXPECT_EQ(waiting, 1);
}

TEST_F(BoardTest, AMeetingEndedTwiceSettlesOnce) {
    Calendar::setDaysLeft(kBoardDay);
    loadBoard(false);
    answerMessage("START_BOARD_INFO");
    board().setHealth(70.0f);
    // Three ways to end follow each other with no frame between: time at zero, a direct call and
    // time below zero. The first one settles the meeting and the others must do nothing.
    board().setShowTime(0.0f);
    board().gameEnd();
    board().setShowTime(-1.0f);
    seconds(5.5f);
    ASSERT_NE(find("Canvas/EventFinishDialog"), nullptr);
    // Makes sure the dialog hangs directly under the Canvas, since the loop below counts direct
    // children and would miss one placed deeper.
    EXPECT_EQ(find("Canvas")->findChild("EventFinishDialog")->parent()->childCount(),
              find("Canvas")->childCount());
    int dialogs = 0;
    for (int i = 0; i < find("Canvas")->childCount(); ++i) {
        dialogs += find("Canvas")->child(i)->name() == "EventFinishDialog" ? 1 : 0;
    }
    EXPECT_EQ(dialogs, 1);
    const int lines = summaryLines();
    tap(std::string(kFinish) + "returnButton");
    seconds(0.5f);
    // A meeting settled twice would leave two lines here and two events below.
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_tokmak_success"});
}

// Fifty is the edge: the dialog still shows the percentage in its success area, while the summary
// and the reported event call the day a fail.
TEST_F(BoardTest, ABoardDayEndingAtFiftyShowsItsScoreIsAFailAndMovesNoVotes) {
    Calendar::setDaysLeft(kBoardDay);
    loadBoard(false);
    answerMessage("START_BOARD_INFO");
    const float own = share("ADANA");
    endWith(50.0f);
    // The finish shows the meeting's score, as every played action's does.
    ASSERT_TRUE(exists(std::string(kFinish) + "successArea"));
    EXPECT_EQ(text(std::string(kFinish) + "successArea/successText"), Lang::text("EVENT_SUCCESS_PERCENT", {FormatArg(50.0f)}));
    tap(std::string(kFinish) + "returnButton");
    seconds(0.5f);
    EXPECT_FLOAT_EQ(share("ADANA"), own);
    const JsonNode summary = CurrentGame::json()["daySummary"];
    // The meeting's line is the newest, so it is the last in the summary.
    EXPECT_EQ(summary[summary.count() - 1].str(), Lang::text("DAY_SUMMARY_BOARD_FAIL"));
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_tokmak_fail"});
}

TEST_F(BoardTest, OnlyTheSixteenOfTheMiddleBlocksStandUpAndTheBotSilencesOpponents) {
    loadBoard(false);
    ASSERT_EQ(board().allMembers().size(), 48u);
    ASSERT_EQ(board().muhalifs.size(), 16u);
    answerMessage("START_BOARD_INFO");
    auto* bot = engine::GameObject::create("bot")->addComponent<BoardBot>(script(), 1.0f);
    std::vector<bool> stood(48, false);
    // The tests run at 60 frames a second, so this is the level's time in frames.
    const int frameCount = static_cast<int>(board().levelData["time"].n() * 60.0f);
    // Looks every 6 frames, a tenth of a second. That is shorter than the gavel's 0.4 s swing, so
    // even a member tapped at once is seen standing.
    for (int f = 0; f < frameCount; f += 6) {
        frames(6);
        for (size_t i = 0; i < stood.size(); ++i) stood[i] = stood[i] || board().allMembers()[i]->isStanding();
    }
    int middle = 0;
    for (size_t i = 0; i < stood.size(); ++i) {
        // allMembers() holds the hall block of seats by block of seats, so the remainder gives the
        // seat that takesPart() asks for.
        const int seat = static_cast<int>(i) % BoardModels::kSeats;
        if (!BoardModels::takesPart(seat)) {
            EXPECT_FALSE(stood[i]) << "seat " << seat;
        } else {
            middle += stood[i] ? 1 : 0;
        }
    }
    // Chance decides who stands, so more than half of the sixteen is enough.
    EXPECT_GT(middle, 8);
    EXPECT_GT(bot->opponentsTapped(), 3);
    EXPECT_EQ(bot->supportersTapped(), 0);
}

TEST_F(BoardTest, ASkilledBotScoresHigherThanACarelessOne) {
    std::vector<float> scores;
    for (float skill : {0.0f, 1.0f}) {
        loadBoard(false);
        answerMessage("START_BOARD_INFO");
        engine::GameObject::create("bot")->addComponent<BoardBot>(script(), skill);
        // Stops 0.2 s short of the end, so the score is read while the meeting still runs.
        seconds(board().levelData["time"].n() - 0.2f);
        scores.push_back(board().health());
    }
    // A margin of 10 points, so that a small lucky difference does not pass for skill.
    EXPECT_GT(scores[1], scores[0] + 10.0f);
}

// How a bot at one skill chaired a meeting: how long opponents spoke before the gavel, the
// share of them silenced before the end, and the share of supporters it cut short.
struct Chairing {
    // An average over the silenced opponents; those still talking at the end are not in it.
    float opponentSeconds = 0.0f;
    float silenced = 0.0f;
    // A share from 0 to 1, as is the one above.
    float supportersHit = 0.0f;
};

TEST_F(BoardTest, ALessSkilledBotHesitatesAndSlipsMoreYetSilencesMostOpponents) {
    // Adds up three meetings at the given skill and returns the averages. Members are watched from
    // outside, by noting when they can be hammered and when they no longer can.
    auto chair = [this](float skill) {
        int opponents = 0, silenced = 0, supporters = 0, cutShort = 0;
        float spoke = 0.0f;
        for (unsigned play = 0; play < 3; ++play) {
            // The same three seeds, 77 to 79, for every skill, so the bots begin from equal
            // conditions.
            engine::Random::seed(77u + play);
            loadBoard(false);
            answerMessage("START_BOARD_INFO");
            engine::GameObject::create("bot")->addComponent<BoardBot>(script(), skill);
            // The frame in which a member was first seen ready for the gavel, or -1 while he is
            // not.
            std::vector<int> up(board().allMembers().size(), -1);
            // Until the end, which sits everyone down.
            for (int f = 0;; ++f) {
                frames(1);
                // Left before the members are looked at: the end sits everyone down, and that
                // would count as opponents silenced.
                if (board().isGameEnd) break;
                for (size_t i = 0; i < up.size(); ++i) {
                    const Muhalif& member = *board().allMembers()[i];
                    if (member.canBeHammered()) {
                        if (up[i] < 0) up[i] = f;
                        continue;
                    }
                    if (up[i] < 0) continue;
                    // Up at frame 120 and gone at frame 165 makes 45 / 60 = 0.75 s.
                    const float stood = static_cast<float>(f - up[i]) / 60.0f;
                    up[i] = -1;
                    if (member.isSupporter) {
                        ++supporters;
                        // A supporter left alone stays for the delay and the full cheering time,
                        // so one gone sooner was hit. The 0.1 s allows for the steps of the
                        // frames.
                        cutShort += stood < Muhalif::kTalkDelay + Muhalif::kSupportSeconds - 0.1f ? 1 : 0;
                    } else {
                        ++opponents;
                        ++silenced;
                        spoke += stood;
                    }
                }
            }
            for (size_t i = 0; i < up.size(); ++i) {
                // Opponents still up at the end count as not silenced: 19 silenced and 1 left make
                // a share of 0.95. Supporters still up are left out, as nobody can say whether
                // they would have been hit.
                if (up[i] >= 0 && !board().allMembers()[i]->isSupporter) ++opponents;
            }
        }
        // The max keeps a kind that never occurred from dividing by zero; its share is then 0.
        return Chairing{spoke / static_cast<float>(std::max(silenced, 1)),
                        static_cast<float>(silenced) / static_cast<float>(std::max(opponents, 1)),
                        static_cast<float>(cutShort) / static_cast<float>(std::max(supporters, 1))};
    };
    const Chairing careless = chair(0.3f);
    const Chairing middling = chair(0.6f);
    const Chairing sure = chair(1.0f);
    // The same order must hold across all three skills, so a bot whose skill had no effect between
    // two of them would fail.
    EXPECT_GT(careless.opponentSeconds, middling.opponentSeconds);
    EXPECT_GT(middling.opponentSeconds, sure.opponentSeconds);
    // A sure chair brings the gavel down before an opponent says a word.
    EXPECT_LT(sure.opponentSeconds, Muhalif::kTalkDelay);
    EXPECT_LT(careless.opponentSeconds, 2.5f) << "a careless chair still gets to every opponent soon";
    EXPECT_GT(careless.silenced, 0.9f);
    EXPECT_GT(careless.supportersHit, sure.supportersHit);
    EXPECT_LT(careless.supportersHit, 0.25f);
    // Exact comparison is fine here, as the share is 0 only when the whole-number count is 0.
    EXPECT_EQ(sure.supportersHit, 0.0f);
}

// --- politics ---

// The first meeting of a new game must be won before the game starts, so it is a gentle one:
// a sure chair wins it well clear of the pass mark, a careless one about every other time,
// while tapping the hall at random loses it. Seeded plays through the whole meeting.
TEST_F(BoardTest, TheFirstMeetingIsWonClearlyByASureChairOftenByACarelessOneAndNeverByRandomTaps) {
    enum class Chair { Bot, RandomTaps };
    struct Case {
        const char* name;
        Chair chair;
        float skill;
        int plays;
        float everyPlayAtLeast;
        float everyPlayBelow;
        float meanAtLeast;
    };
    // An upper bound of 101 lets any score on the scale of 100 pass. The careless chair is held to
    // an average alone, because single plays may go either way; the random taps must stay below
    // the pass mark in each play.
    const Case cases[] = {
        {"a sure chair", Chair::Bot, 1.0f, 3, Board::kPassingScore + 10.0f, 101.0f, 65.0f},
        {"a careless chair", Chair::Bot, 0.3f, 4, 0.0f, 101.0f, Board::kPassingScore - 10.0f},
        {"random taps", Chair::RandomTaps, 0.0f, 2, 0.0f, Board::kPassingScore, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float sum = 0.0f;
        for (int play = 0; play < c.plays; ++play) {
            // A won play commits its politics, and the next meeting would then be a change instead
            // of a first one. The game is therefore reset before each play.
            restoreGame();
            engine::Random::seed(300u + static_cast<unsigned>(play));
            loadBoard(true);
            answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
            finishPolitics();
            answerMessage("CHANGE_POLITICS_START_BOARD");
            ASSERT_EQ(board().selectedLevel, 0);
            if (c.chair == Chair::Bot) engine::GameObject::create("bot")->addComponent<BoardBot>(script(), c.skill);
            for (int frame = 0; !board().isGameEnd; ++frame) {
                // One tap every 18 frames, which is 0.3 s, at a random point of the screen.
                if (c.chair == Chair::RandomTaps && frame % 18 == 0) {
                    const engine::PixelRect screen = board().mainCamera->pixelRect();
                    script().click(engine::Time::frameCount() + 1,
                                   {engine::Random::range(0.0f, static_cast<float>(screen.width)),
                                    engine::Random::range(0.0f, static_cast<float>(screen.height))});
                }
                frames(1);
            }
            // Read before the closing message is answered, because the answer loads another scene
            // and the board is gone.
            const float score = board().health();
            EXPECT_GE(score, c.everyPlayAtLeast) << "play " << play;
            EXPECT_LT(score, c.everyPlayBelow) << "play " << play;
            sum += score;
            seconds(5.5f);
            // The message follows from the score just played, so this also checks that the pass
            // mark itself counts as a win.
            answerMessage(score >= Board::kPassingScore ? "CHANGE_POLITICS_SUCCESS_BOARD" : "FIRST_POLITICS_FAILED_RETRY_BOARD");
        }
        EXPECT_GE(sum / static_cast<float>(c.plays), c.meanAtLeast);
    }
}

TEST_F(BoardTest, TheFirstPoliticsMeetingChoosesWithoutADayAndAWinCommitsTheChoice) {
    ASSERT_FALSE(CurrentGame::hasPolitics());
    const int days = Calendar::daysLeft();
    loadBoard(true);
    // The first meeting cannot be left, so it has no button to the settings and their way out.
    EXPECT_EQ(find("Canvas/Screen/settingsButton"), nullptr);
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/titleText"), Lang::text("WELLCOME_TO_YOUR_PARTY_TITLE"));
    answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
    ASSERT_NE(find("Canvas/PoliticsDialog"), nullptr);
    finishPolitics();
    answerMessage("CHANGE_POLITICS_START_BOARD");
    EXPECT_EQ(Calendar::daysLeft(), days);
    // The choice is still held apart in uncommittedPolitics; the game takes it over when the
    // meeting is won.
    EXPECT_FALSE(CurrentGame::hasPolitics());
    ASSERT_TRUE(PoliticsDialog::uncommittedPolitics.exists());
    // Kept as text, because the node is cleared once the choice is committed.
    const std::string chosen = PoliticsDialog::uncommittedPolitics.dump();

    // Exactly the pass mark, the lowest score that wins.
    endWith(Board::kPassingScore);
    answerMessage("CHANGE_POLITICS_SUCCESS_BOARD");
    EXPECT_EQ(scene(), "HQ");
    EXPECT_TRUE(CurrentGame::hasPolitics());
    EXPECT_EQ(CurrentGame::politics().dump(), chosen);
    EXPECT_FALSE(PoliticsDialog::uncommittedPolitics.exists());
    EXPECT_EQ(Calendar::daysLeft(), days);
}

TEST_F(BoardTest, ALostFirstPoliticsMeetingIsHeldAgainUntilWon) {
    loadBoard(true);
    answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
    finishPolitics();
    answerMessage("CHANGE_POLITICS_START_BOARD");
    endWith(49.0f);
    answerMessage("FIRST_POLITICS_FAILED_RETRY_BOARD");
    EXPECT_EQ(scene(), "Board");
    EXPECT_FALSE(CurrentGame::hasPolitics());
    // The lost choice stays uncommitted while the meeting is held again.
    EXPECT_TRUE(PoliticsDialog::uncommittedPolitics.exists());
    seconds(3.6f);
    EXPECT_TRUE(board().forPolitics());
    answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
    EXPECT_NE(find("Canvas/PoliticsDialog"), nullptr);
}

TEST_F(BoardTest, AFirstMeetingLostInPlayCanBeTakenAgainAndWonWithoutADay) {
    const int days = Calendar::daysLeft();
    loadBoard(true);
    answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
    finishPolitics();
    answerMessage("CHANGE_POLITICS_START_BOARD");
    // A careless chair who never lifts the gavel.
    seconds(board().levelData["time"].n() + 5.5f);
    ASSERT_LT(board().health(), Board::kPassingScore);
    answerMessage("FIRST_POLITICS_FAILED_RETRY_BOARD");
    ASSERT_EQ(scene(), "Board");

    // The second meeting opens as the first did, and its choices can be made again.
    seconds(3.6f);
    EXPECT_EQ(find("Canvas/Screen/settingsButton"), nullptr);
    answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
    ASSERT_NE(find("Canvas/PoliticsDialog"), nullptr);
    finishPolitics();
    // The dialog must close again although choices from the lost meeting were still there when it
    // opened.
    ASSERT_EQ(find("Canvas/PoliticsDialog"), nullptr) << "the choices of the lost meeting block the dialog";
    answerMessage("CHANGE_POLITICS_START_BOARD");
    // Taken after the second round of choices, so the comparison below is with what was chosen
    // last.
    const std::string chosen = PoliticsDialog::uncommittedPolitics.dump();
    endWith(Board::kPassingScore + 10.0f);
    answerMessage("CHANGE_POLITICS_SUCCESS_BOARD");
    EXPECT_EQ(scene(), "HQ");
    EXPECT_TRUE(CurrentGame::hasPolitics());
    EXPECT_EQ(CurrentGame::politics().dump(), chosen);
    EXPECT_EQ(Calendar::daysLeft(), days);
}

TEST_F(BoardTest, AChangeOfPoliticsPassesTheDayAndALossKeepsTheOldLine) {
    // The party needs politics before the meeting for this to be a change. They are built on a
    // deep copy, filled with three ideologies and three countries, and committed as a choice would
    // be.
    PoliticsDialog::uncommittedPolitics = CurrentGame::politics().deepCopy();
    for (int slot = 0; slot < 3; ++slot) {
        PoliticsDialog::uncommittedPolitics["ideology"][std::to_string(slot)] = slot;
        PoliticsDialog::uncommittedPolitics["countries"][std::to_string(slot)] =
            ContentsData::json()["countries"].keys()[slot];
    }
    PoliticsDialog::commit();
    const std::string before = CurrentGame::politics().dump();
    const int days = Calendar::daysLeft();

    loadBoard(true);
    EXPECT_NE(find("Canvas/Screen/settingsButton"), nullptr);
    ASSERT_NE(find("Canvas/PoliticsDialog"), nullptr) << "a change opens the choices at once";
    // Swap the first ideology for another one, keep the rest.
    const std::string item = engine::PathInput::pathOf(find("Canvas/PoliticsDialog/frame/selectionRoot")->child(0));
    const engine::Vector2 from = engine::PathInput::screenPoint(engine::PathInput::find(item));
    const engine::Vector2 to =
        engine::PathInput::screenPoint(engine::PathInput::find("Canvas/PoliticsDialog/frame/selectedItems/slot0"));
    drag(item, to - from);
    // The pages are filled from the committed politics, so Next is enough on all three.
    for (int page = 0; page < 3; ++page) tap("Canvas/PoliticsDialog/frame/nextButton");
    seconds(0.5f);
    answerMessage("CHANGE_POLITICS_START_BOARD");
    // Unlike the first meeting, a change costs its day as soon as the meeting starts.
    EXPECT_EQ(Calendar::daysLeft(), days - 1);
    EXPECT_NE(PoliticsDialog::uncommittedPolitics.dump(), before);

    endWith(20.0f);
    answerMessage("CHANGE_POLITICS_FAILED_BOARD");
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(CurrentGame::politics().dump(), before);
    EXPECT_FALSE(PoliticsDialog::uncommittedPolitics.exists());
    // The loss gives the day back no more than it takes a second one.
    EXPECT_EQ(Calendar::daysLeft(), days - 1);
}

TEST_F(BoardTest, PauseDuringAChangeOpensTheSettingsWithTheWayOutToTheHeadquarters) {
    const std::vector<std::string> countries = ContentsData::json()["countries"].keys();
    for (int slot = 0; slot < 3; ++slot) {
        // Complete choices of three each, so the pages below can be passed without a drag.
        CurrentGame::setPolitics("ideology", slot, JsonNode(slot + 4));
        CurrentGame::setPolitics("countries", slot, JsonNode(countries[slot]));
    }
    loadBoard(true);
    for (int page = 0; page < 3; ++page) tap("Canvas/PoliticsDialog/frame/nextButton");
    seconds(0.5f);
    answerMessage("CHANGE_POLITICS_START_BOARD");
    tap("Canvas/Screen/settingsButton");
    seconds(0.5f);
    EXPECT_TRUE(exists("Canvas/SettingsDialog/insideBgr/buttons/homeButton"));
    const float left = board().showTime();
    seconds(1.0f);
    // Compared exactly, because a stopped meeting must not lose even one frame's time.
    EXPECT_EQ(board().showTime(), left) << "the meeting stands still meanwhile";
}

TEST_F(BoardTest, ACancelledChangeGoesBackWithoutADay) {
    // One entry is enough for the game to count as having politics, so the choices open at once
    // without the welcome message.
    CurrentGame::setPolitics("ideology", 0, JsonNode(4));
    const int days = Calendar::daysLeft();
    loadBoard(true);
    // On the first page there is nothing to go back to, so this button cancels the change.
    tap("Canvas/PoliticsDialog/frame/previousButton");
    seconds(0.5f);
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(Calendar::daysLeft(), days);
}

TEST_F(BoardTest, AScheduledMeetingAfterAPoliticsOneIsAScheduledMeeting) {
    // The politics flag is static and outlives the scene, so the second load has to put it back.
    loadBoard(true);
    EXPECT_TRUE(board().forPolitics());
    Calendar::setDaysLeft(kBoardDay);
    loadBoard(false);
    EXPECT_FALSE(board().forPolitics());
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("START_BOARD_INFO"));
}

}  // namespace
}  // namespace vorn::test
