// Where the plain elements of a drawing lie, so that a view visits only those that can show.
//
// The index covers the elements of the drawing's list whose extent follows from their own
// record: lines (but those with an unbounded end or a filled dot at an end), points, circles, arcs, ellipses and elliptic arcs
// without terminators, all on page 0. They are kept in the cells of a grid over the
// drawing. Every other element of the list (texts, groups, figures, pictures, viewports,
// elements of other pages) is visited by every view. The index belongs to its drawing's
// store. Appending, changing and deleting an element keep it up to date; after any other
// change of the drawing's elements it is made again on the next view. It holds plain data
// only (the store may be released by the other library copy).
#pragma once
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "halvoapidb/qorvdb.h"

namespace qorv {

// A drawing's elements as they were at some time: any change of them moves one of these on.
struct DrawingMark {
  uint64_t edits = 0;
  QorvRef first = 0, last = 0;
  int32_t count = 0;
  size_t nodesUsed = 0;
  bool operator==(const DrawingMark&) const = default;
};

struct ViewIndex {
  // The drawing as it was when the index was made.
  DrawingMark made;
  bool valid = false;

  // What the last preparation of a draw found in a walk of the list while no index was
  // made: its element count and height range, and the box and the largest marks and ends
  // of the plain elements, all the grid would give for them. A view that takes in that
  // box visits every element, and needs no grid: the grid is made by the first view or
  // walk that asks it for less.
  struct Survey {
    DrawingMark made;
    bool valid = false;
    int32_t elements = 0;
    double lo = 0, hi = 0;
    size_t items = 0;  // plain elements
    double extent[4] = {0, 0, 0, 0};
    double largestMark = 0, largestEnd = 0;
  } survey;

  // The elements of the list in their order; plain ones carry their item. Twelve bytes an
  // element: the node's address is kept as bytes, so no reference to a misaligned
  // pointer is ever made; it is read and set by value only.
  struct Listed {
    Listed(QorvElemNode* n, int32_t i) : item(i) { SetNode(n); }
    QorvElemNode* Node() const {
      QorvElemNode* n;
      std::memcpy(&n, nodeBytes, sizeof n);
      return n;
    }
    void SetNode(QorvElemNode* n) { std::memcpy(nodeBytes, &n, sizeof n); }
    int32_t item;  // index into items, or -1 for an element every view visits
   private:
    unsigned char nodeBytes[sizeof(QorvElemNode*)];
  };
  static_assert(sizeof(Listed) == 12);
  std::vector<Listed> list;
  std::vector<uint32_t> alwaysListed;  // positions in list of the elements every view visits

  enum : uint8_t { kLine, kPoint, kCircle, kEllipse };
  struct Item {
    float x1, y1, x2, y2;   // extent of the geometry (left, bottom, right, top), rounded
                            // outwards: the box takes in the geometry's own
    double size;            // points: the mark's size factor; lines: the larger size of
                            // their ends' shapes (0 without); ellipses: the longer half axis
    double height;
    uint32_t listed;        // position in list
    uint8_t shape;
  };
  std::vector<Item> items;
  size_t liveItems = 0;  // items not given up

  // The grid: cell (i, j) holds cellItems[cellStart[c] .. cellStart[c + 1]) with
  // c = j * nx + i. Items that would fill many cells are kept apart in wide.
  double gx = 0, gy = 0, cw = 1, ch = 1;
  int nx = 0, ny = 0;
  std::vector<uint32_t> cellStart, cellItems, wide;
  // Ellipses by their longer half axis (a small one is painted as a dot wherever it lies).
  std::vector<uint32_t> ellipsesBySize;
  // The heights of the items, ascending (not-a-number heights left out).
  std::vector<double> heights;
  double largestMark = 0, largestEnd = 0;
  // The box of every item, loose ones included (left, bottom, right, top).
  double extent[4] = {0, 0, 0, 0};

  // Items made or changed since the grid was made, tested one by one; an item given up
  // (its element changed or deleted) keeps kGone in listed, an element deleted from the
  // list leaves a null node.
  static constexpr uint32_t kGone = 0xFFFFFFFFu;
  std::vector<uint32_t> loose;
  // The list entry of each node, made when an element is first changed or deleted.
  std::unordered_map<const QorvElemNode*, uint32_t> entryOf;

  // Scratch of a query: the stamp of the query that took an item last (made by the first
  // query; a view that visits every element makes none).
  std::vector<uint32_t> stamp;
  uint32_t stampNow = 0;
  // Scratch of a view: the places in list it visits (all 0 between views).
  std::vector<uint8_t> listMarks;
};

}  // namespace qorv
