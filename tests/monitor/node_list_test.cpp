/*
 * Checks the list of live calls by running real monitor servers in one run directory and letting a
 * NodeList find them. Each server publishes a screen and a summary; the list collects the
 * summaries in Update, keeps a chosen call and is drawn onto a page. A summary arrives only after
 * the list has updated, the server has been serviced and the list has updated again. Destroying a
 * server ends its call.
 */
#include "monitor/node_list.h"

#include <gtest/gtest.h>

#include "monitor/monitor_server.h"
#include "support/harness.h"
#include "support/monitor_watcher.h"

namespace vistrels::testing {
namespace {

std::string Row(const PcScreen& screen, int row) { return ScreenRow(screen, row); }

struct NodeListTest : ::testing::Test {
  TempDir dir;
  std::string run = dir.path() + "/run";
  // Declared after run, because members are initialised in this order and the list needs the
  // finished path.
  NodeList list{run};

  // The caller owns the call and must keep the pointer for as long as it should be live. The
  // minutes left depend on the node, 35 for node 5, so mixed-up rows show.
  std::unique_ptr<MonitorServer> Call(int node, const std::string& caller, int idle) {
    auto server = std::make_unique<MonitorServer>(run);
    EXPECT_TRUE(server->Offer(node));
    server->Publish(PcScreen(), {.node = node,
                                 .caller = caller,
                                 .time_left = 30 + node,
                                 .activity = "Guessing a name",
                                 .idle_seconds = idle});
    return server;
  }
  // The list looks, the doors answer, the list takes in the answers.
  void Refresh(double now, std::initializer_list<MonitorServer*> servers) {
    list.Update(now);
    for (MonitorServer* server : servers) server->Service();
    list.Update(now);
  }
};

TEST_F(NodeListTest, ShowsEveryLiveCallWithItsSummaryAndCountsIdleOn) {
  // Node 5 is offered first, yet node 2 is expected on top: the list goes by node number.
  auto five = Call(5, "MARY JONES", 3), two = Call(2, "JOHN SMITH", 40);
  Refresh(100, {five.get(), two.get()});
  std::vector<ListedCall> calls = list.Calls(110.5);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].node, 2);
  EXPECT_EQ(calls[0].summary.caller, "JOHN SMITH");
  // The door said 40 at time 100; at 110.5 that makes 50.5, shown as the whole seconds 50.
  EXPECT_EQ(calls[0].idle_seconds, 50) << "ten seconds on from the door's figure";
  EXPECT_EQ(calls[1].node, 5);
  EXPECT_EQ(calls[1].summary.time_left, 35);

  PcScreen page;
  DrawNodeList(page, list, 110.5, "");
  EXPECT_EQ(Row(page, 4),
            "    2   JOHN SMITH                  32   Guessing a name                50      ");
  EXPECT_EQ(page.At(4, 1).attr, 0x70) << "the first call is chosen";
  EXPECT_NE(Row(page, 5).find("MARY JONES"), std::string::npos);
  EXPECT_EQ(page.At(5, 1).attr, 0x07);
}

TEST_F(NodeListTest, AnEndedCallLeavesTheListAtTheNextLook) {
  auto one = Call(1, "JOHN SMITH", 0), three = Call(3, "MARY JONES", 0);
  Refresh(0, {one.get(), three.get()});
  list.MoveSelection(1);
  EXPECT_EQ(list.SelectedNode(), 3);
  // This removes the socket of the chosen call, so the selection has to move to one that is left.
  three.reset();
  Refresh(0.5, {one.get()});
  EXPECT_EQ(list.Calls(0.5).size(), 1u);
  EXPECT_EQ(list.SelectedNode(), 1) << "the chosen call has gone";
  PcScreen page;
  DrawNodeList(page, list, 0.5, "Node 3: The call has ended");
  EXPECT_NE(Row(page, 23).find("Node 3: The call has ended"), std::string::npos);
}

// A door server's 32 nodes on a page of 19 rows: the page of the chosen call.
TEST_F(NodeListTest, MoreCallsThanRowsShowThePageOfTheChosenCall) {
  std::vector<std::unique_ptr<MonitorServer>> calls;
  for (int node = 1; node <= 32; ++node) calls.push_back(Call(node, "N" + std::to_string(node), 0));
  // The same three steps as Refresh, written out because an initializer list cannot be built from
  // a vector.
  list.Update(0);
  for (auto& call : calls) call->Service();
  list.Update(0);
  ASSERT_EQ(list.Calls(0).size(), 32u);
  // Calls fill rows 4 to 22. The last page is moved back to stay full, so it starts at 32 - 19 + 1
  // = 14, and node 20 lands on row 4 + (20 - 14) = 10.
  struct Case {
    int chosen;
    std::string heading;
    int first_row_node, chosen_row;
  } cases[] = {{1, "Calls 1-19 of 32", 1, 4},
               {19, "Calls 1-19 of 32", 1, 22},
               {20, "Calls 14-32 of 32", 14, 10},
               {32, "Calls 14-32 of 32", 14, 22}};
  for (const Case& c : cases) {
    list.SelectNode(c.chosen);
    PcScreen page;
    DrawNodeList(page, list, 0, "");
    EXPECT_EQ(Row(page, 2).substr(1, c.heading.size()), c.heading) << c.chosen;
    EXPECT_EQ(Row(page, 4).substr(0, 8), "   " + std::string(c.first_row_node < 10 ? " " : "") +
                                             std::to_string(c.first_row_node) + "   ")
        << c.chosen;
    EXPECT_EQ(page.At(c.chosen_row, 1).attr, 0x70) << c.chosen;
    // The space after the number keeps N1 from matching N19.
    EXPECT_NE(Row(page, c.chosen_row).find("N" + std::to_string(c.chosen) + " "),
              std::string::npos);
  }
  // Ends calls 20 to 32, the chosen one among them. The 19 left fit exactly, the largest number
  // that needs no heading.
  calls.resize(19);
  list.Update(2);
  PcScreen page;
  DrawNodeList(page, list, 2, "");
  EXPECT_EQ(Row(page, 2), std::string(80, ' ')) << "all in view: no count";
}

TEST_F(NodeListTest, UpDownAndTheNodeNumberChoose) {
  auto one = Call(1, "A", 0), four = Call(4, "B", 0), nine = Call(9, "C", 0);
  Refresh(0, {one.get(), four.get(), nine.get()});
  EXPECT_EQ(list.SelectedNode(), 1);
  list.MoveSelection(-1);
  EXPECT_EQ(list.SelectedNode(), 1) << "stays at the top";
  // Five steps down from the first of three calls would run past the end; the move stops at the
  // last and does not wrap.
  list.MoveSelection(5);
  EXPECT_EQ(list.SelectedNode(), 9) << "stays at the bottom";
  list.SelectNode(4);
  EXPECT_EQ(list.SelectedNode(), 4);
  list.SelectNode(7);
  EXPECT_EQ(list.SelectedNode(), 4) << "no call on node 7";
}

TEST_F(NodeListTest, NoCallSaysSo) {
  // No server has made an offer, so this update finds nothing to list. The message takes row 4,
  // where the first call would stand.
  list.Update(0);
  PcScreen page;
  DrawNodeList(page, list, 0, "");
  EXPECT_NE(Row(page, 1).find("live calls in " + run), std::string::npos);
  EXPECT_EQ(Row(page, 4).substr(0, 17), " No call is live.");
}

}  // namespace
}  // namespace vistrels::testing
