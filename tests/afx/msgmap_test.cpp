// Message maps: an entry binds only a handler of its map's class (or of a
// base), handlers are found along a class's map chain, a derived class's
// entry wins, notifications match by code, ranges pass the id, and a command
// without a handler is disabled while one with a handler is not.
#include "afx/cmdtarget.h"
#include "platform/afx/cmdui.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These ids only need to differ from one another, because a handler is looked up by id and a
// shared value would let one test's entry answer for another's.
constexpr UINT ID_BASE_ONLY = 100;
constexpr UINT ID_BOTH = 101;
constexpr UINT ID_RANGE_FIRST = 200;
// The last id belongs to the range, so 200 to 203 reach OnRange and 204 is the first that does
// not.
constexpr UINT ID_RANGE_LAST = 203;
constexpr UINT ID_DISABLED = 300;
constexpr UINT ID_NOBODY = 999;
constexpr UINT IDC_CONTROL = 1000;

class Base : public CCmdTarget {
public:
    // The virtual function gives the map of the object's real class, where a lookup starts. The
    // static one names the map of one fixed class, so that a derived map can link to it without an
    // object.
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap()
    {
        using Map = afx::MessageMapOf<Base>;
        // Handlers are template arguments, so a wrong binding fails while compiling. Being static
        // and constexpr, the array outlives the call and the map can refer to it.
        static constexpr AFX_MSGMAP_ENTRY entries[] = {
            Map::Command<&Base::OnBaseOnly>(ID_BASE_ONLY),
            Map::Command<&Base::OnBoth>(ID_BOTH),
        };
        // The link is the base's function rather than its map. A lookup that finds no entry here
        // calls it and goes on in the map it returns.
        static constexpr AFX_MSGMAP map{&CCmdTarget::GetThisMessageMap, entries};
        return &map;
    }
    void OnBaseOnly() { calls.push_back("base only"); }
    void OnBoth() { calls.push_back("base both"); }

    // Handlers append here in the order they run, so one comparison checks which ran, how often
    // and in what sequence.
    std::vector<std::string> calls;
};

class Derived : public Base {
public:
    const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap()
    {
        using Map = afx::MessageMapOf<Derived>;
        // ID_BOTH appears again although Base binds it, which sets up the contest the first test
        // decides. ID_BASE_ONLY is left out, so it can only be found by following the link to
        // Base.
        static constexpr AFX_MSGMAP_ENTRY entries[] = {
            Map::Command<&Derived::OnBoth>(ID_BOTH),
            Map::CommandRange<&Derived::OnRange>(ID_RANGE_FIRST, ID_RANGE_LAST),
            Map::Notify<&Derived::OnReleased>(IDC_CONTROL, NM_RELEASEDCAPTURE),
            Map::Command<&Derived::OnDisabled>(ID_DISABLED),
            Map::UpdateCommandUI<&Derived::OnUpdateDisabled>(ID_DISABLED),
        };
        static constexpr AFX_MSGMAP map{&Base::GetThisMessageMap, entries};
        return &map;
    }
    // This hides Base::OnBoth and does not override it, as neither is virtual. Which one runs
    // depends on the map entry found first.
    void OnBoth() { calls.push_back("derived both"); }
    void OnRange(UINT nID) { calls.push_back("range " + std::to_string(nID)); }
    // The 7 differs from the 0 the test starts with, so it shows that the result pointer reaches
    // the caller.
    void OnReleased(NMHDR* header, LRESULT* result)
    {
        calls.push_back("released " + std::to_string(header->idFrom));
        *result = 7;
    }
    void OnDisabled() { calls.push_back("disabled ran"); }
    // ID_DISABLED has a command handler as well, so this shows that an update handler's answer
    // counts for more than the mere presence of a handler.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
};

// Another command target, whose handlers no map above may bind.
class Unrelated : public CCmdTarget {
public:
    void OnCommand() {}
    void OnUpdate(CCmdUI*) {}
    void OnRange(UINT) {}
    void OnNotify(NMHDR*, LRESULT*) {}
};

// Whether each kind of entry compiles in Owner's map with Handler.
template <class Owner, auto Handler>
concept CommandBinds = requires
{
    afx::MessageMapOf<Owner>::template Command<Handler>(0u);
};
// A binding that is refused makes the requires expression false instead of stopping the build,
// which lets the assertions below state refusals too. The zero ids are never used, since the
// expression is not evaluated.
template <class Owner, auto Handler>
concept UpdateBinds = requires
{
    afx::MessageMapOf<Owner>::template UpdateCommandUI<Handler>(0u);
};
template <class Owner, auto Handler>
concept CommandRangeBinds = requires
{
    afx::MessageMapOf<Owner>::template CommandRange<Handler>(0u, 1u);
};
template <class Owner, auto Handler>
concept UpdateRangeBinds = requires
{
    afx::MessageMapOf<Owner>::template UpdateCommandUIRange<Handler>(0u, 1u);
};
template <class Owner, auto Handler>
concept NotifyBinds = requires
{
    afx::MessageMapOf<Owner>::template Notify<Handler>(0u, 0u);
};

// A map binds handlers of its own class and of its bases, and nothing else:
// a handler of another class, or of a class derived from the map's, would be
// called on an object that is not of its class.
static_assert(CommandBinds<Derived, &Derived::OnBoth>);
// Every Derived is also a Base, so a Base handler can be called on the object that owns Derived's
// map.
static_assert(CommandBinds<Derived, &Base::OnBaseOnly>);
// The reverse is refused: Base's map also serves plain Base objects, which have no OnDisabled.
static_assert(!CommandBinds<Base, &Derived::OnDisabled>);
static_assert(!CommandBinds<Base, &Unrelated::OnCommand>);
static_assert(!UpdateBinds<Derived, &Unrelated::OnUpdate>);
static_assert(!CommandRangeBinds<Derived, &Unrelated::OnRange>);
static_assert(!UpdateRangeBinds<Derived, &Unrelated::OnUpdate>);
static_assert(!NotifyBinds<Derived, &Unrelated::OnNotify>);
static_assert(!NotifyBinds<Base, &Derived::OnReleased>);

// Stands in for a menu item or button, keeping the last state it was told.
class RecordingCmdUI : public CCmdUI {
public:
    explicit RecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        // The base's Enable is not called, so the flag saying that a handler has decided must be
        // set here.
        m_bEnableChanged = TRUE;
        enabled = bOn;
    }
    void SetCheck(int) override {}
    void SetText(LPCTSTR) override {}

    // The value -1 is neither TRUE nor FALSE, so an item nobody touched can be told from one that
    // was disabled.
    int enabled = -1; // never told
};

TEST(MessageMap, FindsHandlersAlongTheChainWithTheDerivedEntryFirst)
{
    Derived target;
    EXPECT_TRUE(target.OnCmdMsg(ID_BASE_ONLY, CN_COMMAND, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(ID_BOTH, CN_COMMAND, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(ID_RANGE_LAST, CN_COMMAND, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr));
    // 203 + 1 is 204, one past the inclusive range, and must find nothing.
    EXPECT_FALSE(target.OnCmdMsg(ID_RANGE_LAST + 1, CN_COMMAND, nullptr));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"base only", "derived both", "range 203"}));
}

TEST(MessageMap, NotificationsMatchTheirCodeAndReturnTheHandlersResult)
{
    Derived target;
    // Same control id as the bound entry but another code, so only the code can make the lookup
    // fail.
    NMHDR other{nullptr, IDC_CONTROL, 12345};
    LRESULT result = 0;
    AFX_NOTIFY notifyOther{&other, &result};
    EXPECT_FALSE(target.OnCmdMsg(IDC_CONTROL, CN_NOTIFY, &notifyOther));

    NMHDR released{nullptr, IDC_CONTROL, NM_RELEASEDCAPTURE};
    AFX_NOTIFY notifyReleased{&released, &result};
    EXPECT_TRUE(target.OnCmdMsg(IDC_CONTROL, CN_NOTIFY, &notifyReleased));
    EXPECT_EQ(result, 7);
    EXPECT_EQ(target.calls, std::vector<std::string>{"released 1000"});
    EXPECT_FALSE(target.OnCmdMsg(IDC_CONTROL, CN_COMMAND, nullptr)) << "a notification entry is not a command";
}

TEST(MessageMap, AskingWhoHandlesACommandCallsNothing)
{
    Derived target;
    AFX_CMDHANDLERINFO info;
    // With an info structure passed, OnCmdMsg fills in the object that would handle the command
    // and does not run the handler.
    EXPECT_TRUE(target.OnCmdMsg(ID_BOTH, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_TRUE(target.calls.empty());
}

struct UpdateCase {
    UINT nID;
    BOOL disableIfNoHandler;
    int enabled; // -1: left alone
};

class CommandUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(CommandUpdate, EnablesExactlyWhatIsHandled)
{
    Derived target;
    RecordingCmdUI cmdUI(GetParam().nID);
    afx::DoUpdate(cmdUI, target, GetParam().disableIfNoHandler);
    EXPECT_EQ(cmdUI.enabled, GetParam().enabled);
    EXPECT_TRUE(target.calls.empty()) << "updating runs no command";
}

// The handled ids 100 and 200 become enabled, the first through Base's map. Id 999 is disabled
// only when the flag asks for it and otherwise stays at -1. Id 300 ends disabled with either flag,
// because its update handler says so.
INSTANTIATE_TEST_SUITE_P(Cases, CommandUpdate,
                         ::testing::Values(UpdateCase{ID_BASE_ONLY, TRUE, TRUE}, UpdateCase{ID_RANGE_FIRST, TRUE, TRUE},
                                           UpdateCase{ID_NOBODY, TRUE, FALSE}, UpdateCase{ID_NOBODY, FALSE, -1},
                                           UpdateCase{ID_DISABLED, TRUE, FALSE},
                                           UpdateCase{ID_DISABLED, FALSE, FALSE}));

} // namespace
