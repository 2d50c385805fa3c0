// The tests' printers (plat/testprinters.h), through the printers' hook (plat/hooks.h):
// registered by the first one added.
#include "plat/testprinters.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <mutex>

#include "plat/hooks.h"

namespace {

using plat::test::TestPrinterSpec;
using plat::test::TestPrintJob;

// A printer with the number it got when it was added. Adding the same name again gives a new
// number, which lets the reader of List tell the replacement from the printer before it.
struct Added {
  TestPrinterSpec spec;
  unsigned generation;
};

std::mutex g_mu;
std::vector<Added> g_printers;
std::vector<TestPrintJob> g_jobs;
unsigned g_generation = 0;

std::vector<plat::hook::AddedPrinter> List() {
  std::lock_guard<std::mutex> l(g_mu);
  std::vector<plat::hook::AddedPrinter> v;
  for (const Added& a : g_printers) {
    const TestPrinterSpec& s = a.spec;
    plat::hook::AddedPrinter p;
    p.device = s.name;
    p.driver = "winspool";
    p.port = "TEST:";
    p.model.dpiX = s.dpiX;
    p.model.dpiY = s.dpiY;
    p.model.physicalWidth = s.physicalWidth;
    p.model.physicalHeight = s.physicalHeight;
    p.model.offsetX = s.offsetX;
    p.model.offsetY = s.offsetY;
    p.model.papers = s.papers;
    p.model.defaultPaper = s.defaultPaper;
    p.model.defaultOrientation = s.defaultOrientation;
    p.model.color = s.color;
    p.pageImages = s.renderPages;
    p.generation = a.generation;
    v.push_back(std::move(p));
  }
  return v;
}

void Record(const plat::hook::AddedJob& job, bool ended, bool aborted) {
  TestPrintJob t;
  t.printer = job.device;
  t.docName = job.docName;
  t.pages = job.pages;
  t.ended = ended;
  t.aborted = aborted;
  t.devmode = job.devmode;
  // Keeps the calls from firstCall on: with 5 calls and firstCall 3, the last two. A firstCall
  // past the end leaves the list empty instead of forming an iterator out of range.
  if (job.firstCall <= job.calls.size()) t.calls.assign(job.calls.begin() + (long)job.firstCall, job.calls.end());
  std::lock_guard<std::mutex> l(g_mu);
  g_jobs.push_back(std::move(t));
}

bool AtStep(plat::hook::JobStep step, const plat::hook::AddedJob& job) {
  // Copied under the lock and used after its release: Record takes the same mutex, which one
  // thread cannot lock twice.
  TestPrinterSpec spec;
  {
    std::lock_guard<std::mutex> l(g_mu);
    bool found = false;
    for (const Added& a : g_printers)
      if (a.spec.name == job.device) {
        spec = a.spec;
        found = true;
      }
    // A printer no longer in the list lets the step succeed, and nothing is recorded.
    if (!found) return true;
  }
  using plat::hook::JobStep;
  switch (step) {
    case JobStep::StartDoc:
      if (spec.failStartDoc) Record(job, false, true);
      return !spec.failStartDoc;
    case JobStep::StartPage:
      return !spec.failStartPage;
    case JobStep::EndPage:
      // The page is saved before the answer is given, so a page made to fail still leaves its
      // picture. Job 7 with a page count of 2 gives 7-2.png.
      if (job.page && !spec.pngFolder.empty()) {
        QDir().mkpath(QString::fromStdString(spec.pngFolder));
        job.page->save(QString::fromStdString(spec.pngFolder + "/" + std::to_string(job.id) + "-" +
                                              std::to_string(job.pages) + ".png"),
                       "PNG");
      }
      return !spec.failEndPage;
    case JobStep::EndDoc:
      // A failed end is recorded as neither ended nor aborted, which sets it apart from the Abort
      // step.
      Record(job, !spec.failEndDoc, false);
      return !spec.failEndDoc;
    case JobStep::Abort:
      Record(job, false, true);
      return true;
  }
  return true;
}

const plat::hook::PrinterHooks kHooks{List, AtStep};

}  // namespace

namespace plat::test {

void AddTestPrinter(const TestPrinterSpec& spec) {
  plat::hook::g_printers.store(&kHooks);
  std::lock_guard<std::mutex> l(g_mu);
  // The number is taken under the lock, and a printer that replaces another of its name keeps that
  // one's place in the list.
  const Added added{spec, ++g_generation};
  for (Added& a : g_printers)
    if (a.spec.name == spec.name) {
      a = added;
      return;
    }
  g_printers.push_back(added);
}

void RemoveTestPrinters() {
  std::lock_guard<std::mutex> l(g_mu);
  // The recorded jobs and the generation counter stay, so printers added later continue the
  // numbering.
  g_printers.clear();
}

std::vector<TestPrintJob> TestPrintJobs(const std::string& printer) {
  std::lock_guard<std::mutex> l(g_mu);
  // An empty name asks for the jobs of all printers, in the order they were recorded.
  if (printer.empty()) return g_jobs;
  std::vector<TestPrintJob> v;
  for (const TestPrintJob& j : g_jobs)
    if (j.printer == printer) v.push_back(j);
  return v;
}

void ClearTestPrintJobs() {
  std::lock_guard<std::mutex> l(g_mu);
  g_jobs.clear();
}

}  // namespace plat::test
