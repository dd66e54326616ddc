// The HUD's notices: each is shown by one call and hidden by a routine of its own that waits in
// real time and is never cancelled, so overlapping calls hide each other's lines early.
#include <vector>

#include "engine/anim/tween_animation.h"
#include "engine/ui/rect_transform.h"
#include "hud_test_support.h"

namespace game {
namespace {

using testing::HudTest;
using testing::Sounds;

// Drives the HUD through its public calls and then samples which panels are active, their text,
// their alpha and the sounds played at chosen moments. The tests take a start time just before a
// call and wait to offsets from it, with samples placed a little before and after each expected
// change. The memory tests share a helper that runs one call against a table of states; the others
// write out their own waits, because they overlap calls or look at tweens. Order matters within a
// test, since the count, the pending routines and the shown counter carry over from one call to
// the next.
class HudNoticeTest : public HudTest {
protected:
    // What the memory line and counter show at a moment.
    struct MemoryState {
        // Rows must stand in rising order, because each wait is measured from the same start and
        // not from the row before.
        double at;  // seconds of real time after the call
        bool line;
        bool counter;
        int count;
    };
    // Reads a memory at the present moment and checks the states at the given times after it.
    void ExpectMemoryTimeline(const std::string& line, bool seenBefore, const std::vector<MemoryState>& states) {
        // Taken before the call, so the offsets count from the moment the line appears and small
        // overshoots in one wait do not add up over the rows.
        const double start = Now();
        hud->Memoryteller(line, seenBefore);
        EXPECT_TRUE(Active("HUD/MemoryTeller"));
        EXPECT_EQ(TextOf("HUD/MemoryTeller/Text"), line);
        for (const MemoryState& s : states) {
            Until(start, s.at);
            SCOPED_TRACE(::testing::Message() << line << " at " << s.at << " s");
            EXPECT_EQ(Active("HUD/MemoryTeller"), s.line);
            EXPECT_EQ(Active("HUD/MemoriesCount"), s.counter);
            EXPECT_EQ(hud->memoriesCount(), s.count);
            // The counter's text is compared only while it is shown; what a hidden counter holds
            // is left open.
            if (s.counter) {
                EXPECT_EQ(TextOf("HUD/MemoriesCount/Text"), std::to_string(s.count));
            }
        }
    }
};

TEST_F(HudNoticeTest, MemoryLineAndCounterFollowTheirTimelineEvenWhilePaused) {
    // The table's rows: a new memory below the total, one reaching it, one seen before.
    hud->PauseGame();
    // The count rises with the counter's appearance at about 2 s, not at the call: at 1.9 s it is
    // still 0, at 2.1 s it is 1. The line goes at about 3.5 s and the counter at about 5 s.
    ExpectMemoryTimeline("The swing in the garden.", false,
                         {{1.9, true, false, 0}, {2.1, true, true, 1}, {3.4, true, true, 1}, {3.6, false, true, 1},
                          {4.9, false, true, 1}, {5.1, false, false, 1}, {8, false, false, 1}});
    hud->ResumeGame();
    // The table before ran to 8 s, past the last hide, so no older routine can cut this line
    // short. Keep the last row of a table beyond 5 s when another new memory follows.
    ExpectMemoryTimeline("Mother's hands.", false,
                         {{2.1, true, true, 2}, {3.6, false, true, 2}, {5.1, false, false, 2}});
    ExpectMemoryTimeline("The blue door.", false, {{2.1, true, true, 3}, {5.1, false, false, 3}});
    // This fourth memory reaches the total, so the counter is still up at 9 s, where the earlier
    // ones lost it at about 5 s.
    ExpectMemoryTimeline("The last photograph.", false,
                         {{1.9, true, false, 3}, {2.1, true, true, 4}, {3.6, false, true, 4}, {9, false, true, 4}});
    // A memory seen before leaves the count at 4 and its line goes by 1.6 s. The counter is
    // already active at 0.9 s because the previous call left it up.
    ExpectMemoryTimeline("The swing in the garden.", true,
                         {{0.9, true, true, 4}, {1.6, false, true, 4}, {4, false, true, 4}});
}

TEST_F(HudNoticeTest, MemoryLinesFadeByTheirTweenBeforeTheyGo) {
    // Picked by position, so the fade has to stay the first tween on each of the two objects.
    auto* fader = Find("HUD/MemoryTeller")->GetComponents<engine::TweenAnimation>()[0];
    auto* counterFade = Find("HUD/MemoriesCount")->GetComponents<engine::TweenAnimation>()[0];
    const double start = Now();
    hud->Memoryteller("A song on the radio.", false);
    Until(start, 2.9);
    EXPECT_FALSE(fader->IsPlaying());
    EXPECT_EQ(Alpha("HUD/MemoryTeller"), 1.0f);
    // Halfway through the fade: the line is still opaque at 2.9 s and gone by 3.6 s.
    Until(start, 3.25);
    EXPECT_TRUE(fader->IsPlaying());
    EXPECT_NEAR(Alpha("HUD/MemoryTeller"), 0.5f, 0.1f);
    EXPECT_FALSE(counterFade->IsPlaying());
    Until(start, 4.75);
    EXPECT_TRUE(counterFade->IsPlaying());
    EXPECT_NEAR(Alpha("HUD/MemoriesCount"), 0.5f, 0.1f);
}

TEST_F(HudNoticeTest, TwoNewMemoriesReadCloseTogetherBothCountPastTheTotal) {
    // 5.5 s outlasts the whole timeline of a memory below the total, so these three are counted
    // one by one and leave nothing pending.
    for (const char* line : {"One.", "Two.", "Three."}) {
        hud->Memoryteller(line, false);
        Seconds(5.5);
    }
    ASSERT_EQ(hud->memoriesCount(), hud->totalMemoryCount() - 1);
    // Both pass the test before their 2 s wait, both count after it.
    const double start = Now();
    hud->Memoryteller("Four.", false);
    // The first call counts at about 2 s and the second at 1 + 2 = 3 s, hence the samples at 2.1 s
    // and 3.1 s.
    Until(start, 1);
    hud->Memoryteller("Five.", false);
    Until(start, 2.1);
    EXPECT_EQ(hud->memoriesCount(), 4);
    Until(start, 3.1);
    EXPECT_EQ(hud->memoriesCount(), 5);
    EXPECT_EQ(TextOf("HUD/MemoriesCount/Text"), "5");
    Seconds(6);
    EXPECT_FALSE(Active("HUD/MemoryTeller"));
    EXPECT_TRUE(Active("HUD/MemoriesCount"));
}

TEST_F(HudNoticeTest, NewMemoryAfterAllAreCountedOnlyShowsItsLineForAWhile) {
    for (int i = 0; i < 4; ++i) {
        // The same text counts four times: the flag decides whether a memory is new, not the line.
        hud->Memoryteller("Counted.", false);
        Seconds(5.5);
    }
    ASSERT_EQ(hud->memoriesCount(), 4);
    ExpectMemoryTimeline("One more.", false, {{0.9, true, true, 4}, {1.6, false, true, 4}, {6, false, true, 4}});
}

TEST_F(HudNoticeTest, InfoLineIsHiddenByTheEarliestPendingRoutine) {
    const double start = Now();
    hud->SetInfo("The door is locked.");
    Until(start, 1);
    hud->SetInfo("It is stuck.");
    EXPECT_EQ(TextOf("HUD/Info/Text"), "It is stuck.");
    // The first call's routine hides the second line after only 1 s of it.
    Until(start, 1.9);
    EXPECT_TRUE(Active("HUD/Info"));
    Until(start, 2.1);
    EXPECT_FALSE(Active("HUD/Info"));
    EXPECT_EQ(TextOf("HUD/Info/Text"), "");
    // The second routine then hides an already hidden panel, and nothing sounds.
    hud->PauseGame();
    // Past 1 + 2 = 3 s, when the second call's own hide is due.
    Until(start, 3.5);
    EXPECT_FALSE(Active("HUD/Info"));
    EXPECT_EQ(Sounds(world, "CallEnd"), 0);
}

TEST_F(HudNoticeTest, PhoneCallLineEndsWithTheCallSoundOfTheFirstHideRoutine) {
    struct Case {
        const char* name;
        double infoAt;    // a plain info line this long after the call; < 0: none
        double hiddenAt;  // when the panel goes
    };
    // In the second case the info line comes at 1 s and its hide runs 2 s later, at 3 s. The call
    // flag is still set then, so that hide ends the call in place of the call's own at 5 s.
    for (const Case& c : {Case{"call alone", -1, 5}, Case{"info line during the call", 1, 3}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one world, so sounds are counted relative to this.
        const int before = Sounds(world, "CallEnd");
        const double start = Now();
        hud->IsPhoneCall = true;
        hud->PhoneCallInfo("Hello? Who is this?");
        if (c.infoAt >= 0) {
            Until(start, c.infoAt);
            hud->SetInfo("The line crackles.");
        }
        Until(start, c.hiddenAt - 0.1);
        EXPECT_TRUE(Active("HUD/Info"));
        EXPECT_EQ(Sounds(world, "CallEnd"), before);
        Until(start, c.hiddenAt + 0.1);
        EXPECT_FALSE(Active("HUD/Info"));
        EXPECT_EQ(Sounds(world, "CallEnd"), before + 1);
        EXPECT_FALSE(hud->IsPhoneCall);
        // Beyond the call's own hide at 5 s, which finds the flag already cleared and adds no
        // second sound.
        Until(start, 6);
        EXPECT_EQ(Sounds(world, "CallEnd"), before + 1);
    }
    // Without the flag a line never plays it.
    hud->SetInfo("Nothing.");
    Seconds(2.5);
    EXPECT_EQ(Sounds(world, "CallEnd"), 1 + 1);
}

TEST_F(HudNoticeTest, AcquiredNoticeRestartsItsTweensByIdAndAnEarlierRoutineHidesALaterNotice) {
    auto tweens = Find("HUD/Group/Acquired")->GetComponents<engine::TweenAnimation>();
    ASSERT_EQ(tweens.size(), 3u);
    // The three tweens sit on one object and are told apart by their order there.
    engine::TweenAnimation* show = tweens[0];
    engine::TweenAnimation* off = tweens[1];
    engine::TweenAnimation* pulse = tweens[2];

    const double start = Now();
    hud->AcquiredItemsShow("Kitchen tongs");
    EXPECT_TRUE(Active("HUD/Group/Acquired"));
    EXPECT_EQ(TextOf("HUD/Group/Acquired/Text"), "Kitchen tongs");
    Until(start, 0.25);
    EXPECT_TRUE(show->IsPlaying());
    EXPECT_FALSE(off->IsPlaying());
    EXPECT_FALSE(pulse->IsPlaying());
    EXPECT_NEAR(Alpha("HUD/Group/Acquired"), 0.5f, 0.1f);
    Until(start, 2);
    EXPECT_EQ(Alpha("HUD/Group/Acquired"), 1.0f);
    hud->AcquiredItemsShow("Crowbar");
    // Only 1.9 s after the second notice; the fade out that follows at about 4 s belongs to the
    // first one.
    Until(start, 3.9);
    EXPECT_FALSE(off->IsPlaying());
    Until(start, 4.25);
    EXPECT_TRUE(off->IsPlaying());
    EXPECT_FALSE(pulse->IsPlaying());
    EXPECT_NEAR(Alpha("HUD/Group/Acquired"), 0.5f, 0.1f);
    EXPECT_EQ(TextOf("HUD/Group/Acquired/Text"), "Crowbar");
    // The first routine clears and hides the second notice.
    Until(start, 4.6);
    EXPECT_FALSE(Active("HUD/Group/Acquired"));
    EXPECT_EQ(TextOf("HUD/Group/Acquired/Text"), "");
    // Late enough for the second notice's own routine, due about 2 s after the first's, to have
    // run on the hidden panel.
    Until(start, 7);
    EXPECT_FALSE(Active("HUD/Group/Acquired"));
}

TEST_F(HudNoticeTest, AcquiredNoticeMovesOutOfTheHudGroupAndBackKeepingItsPlace) {
    engine::GameObject* notice = Find("HUD/Group/Acquired");
    auto* rect = notice->GetComponent<engine::RectTransform>();
    hud->AcquiredItemsShow("Key");
    const engine::Rect placed = rect->screenRect();
    // Takes the group's alpha to 0, so the notice's effective alpha shows which parent it hangs
    // under.
    hud->Focus(true);
    EXPECT_EQ(engine::ui::GroupStateOf(*notice).alpha, 0.0f);

    hud->ParrentChange();
    EXPECT_EQ(notice->parent(), Find("HUD/Stay"));
    EXPECT_EQ(engine::ui::GroupStateOf(*notice).alpha, 1.0f);
    // Read again after the move, since the place on screen must survive the change of parent.
    const engine::Rect moved = rect->screenRect();
    EXPECT_NEAR(moved.x, placed.x, 1e-3f);
    EXPECT_NEAR(moved.y, placed.y, 1e-3f);
    EXPECT_NEAR(moved.width, placed.width, 1e-3f);
    EXPECT_NEAR(moved.height, placed.height, 1e-3f);

    hud->Return();
    EXPECT_EQ(notice->parent(), Find("HUD/Group"));
    // The group is still faded out, so the notice inherits 0 again.
    EXPECT_EQ(engine::ui::GroupStateOf(*notice).alpha, 0.0f);
    const engine::Rect back = rect->screenRect();
    EXPECT_NEAR(back.x, placed.x, 1e-3f);
    EXPECT_NEAR(back.y, placed.y, 1e-3f);
}

TEST_F(HudNoticeTest, CluePanelsOpenAndTheirOkayButtonsComeASecondLater) {
    hud->PauseGame();
    const double start = Now();
    hud->ClueInstruction("Look under the stairs.");
    EXPECT_TRUE(Active("HUD/Clue"));
    EXPECT_TRUE(hud->IsInstructionShow);
    EXPECT_EQ(TextOf("HUD/Clue/Text"), "Look under the stairs.");
    Until(start, 0.9);
    EXPECT_FALSE(Active("HUD/Clue/Okay"));
    Until(start, 1.1);
    EXPECT_TRUE(Active("HUD/Clue/Okay"));
    // A second call closes the panel; its line is never shown.
    hud->ClueInstruction("The second clue.");
    EXPECT_FALSE(Active("HUD/Clue"));
    EXPECT_FALSE(hud->IsInstructionShow);
    EXPECT_EQ(TextOf("HUD/Clue/Text"), "");

    hud->CustomeClues(true);
    // Repeated on purpose: unlike the instruction panel, a second call leaves this one open.
    hud->CustomeClues(true);
    EXPECT_TRUE(Active("HUD/OtherClue"));
    EXPECT_FALSE(Active("HUD/LockerClue"));
    Seconds(1.1);
    EXPECT_TRUE(Active("HUD/OtherClueOkay"));
    hud->CustomeClues(false);
    EXPECT_TRUE(Active("HUD/LockerClue"));

    hud->ActiveLockerUI();
    EXPECT_TRUE(Active("HUD/Locker"));
}

}  // namespace
}  // namespace game
