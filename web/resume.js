// The page's resume panel, beside the screen: when the learning system gave back sections
// done in an earlier session, it lists them and offers the first section not done (chosen
// from the main menu, as the trainee would choose it) or to go on at the title screen,
// which runs beside it. Without sections done it is never shown.
import { SECTIONS, sectionDone } from "./scorm.js";

// The sections as the main menu names them.
const NAMES = [
  "VESK System Overview",
  "The Operator Interface Device (OID) and the One-minute Screen",
  "Issuing SPECI Reports, and Editing Observations",
  "Manual Mode Sensors, Retrieving and Archiving data, and Using the Phone Feature",
];

function element(tag, attributes, text) {
  const e = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, value);
  if (text) e.textContent = text;
  return e;
}

// Calls `choose(section)` once a choice is made: the section to go to, or 0 for the title
// screen; null without sections done, else the offer, whose `remove()` takes the panel away
// (the page calls it when the trainee went on). The panel goes after `settings`, so the
// settings stay first; the keys give way to it (page.css). The screen keeps the focus: its
// keys go on working the title screen. A screen reader hears of the panel through `told`, a
// line of the page's status, which was there before the panel came (a live region that comes
// with its text is not read).
export function offerResume(done, choose, settings = document.getElementById("settings"), told = document.getElementById("resume-status")) {
  if (!done) return null;
  const panel = element("section", { id: "resume", "aria-labelledby": "resume-heading" });
  panel.append(element("h2", { id: "resume-heading" }, "Your progress"));
  const list = element("ul", {});
  const sectionsDone = [];
  let next = 0;
  for (let s = 1; s <= SECTIONS; ++s) {
    const finished = sectionDone(done, s);
    if (finished) sectionsDone.push(s);
    else if (!next) next = s;
    list.append(element("li", { class: finished ? "done" : "" }, `${s}. ${NAMES[s - 1]}: ${finished ? "done" : "not done"}`));
  }
  panel.append(list);
  const choices = [];
  if (next) choices.push([`Go to section ${next}`, next]);
  else panel.append(element("p", {}, "All four sections are done."));
  choices.push(["Go on at the title", 0]);
  const offer = {
    remove() {
      panel.remove();
      told.textContent = "";
    },
  };
  for (const [label, section] of choices) {
    const button = element("button", { type: "button" }, label);
    button.addEventListener("click", () => {
      offer.remove();
      choose(section);
    });
    panel.append(button);
  }
  settings.after(panel);
  const summary = next ? `${sectionsDone.length > 1 ? "sections" : "section"} ${sectionsDone.join(", ")} done` : "all four sections done";
  told.textContent = `Your progress, beside the screen: ${summary}. ${choices.map(([label]) => label).join(", or ")}.`;
  return offer;
}
