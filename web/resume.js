// The page's resume panel, beside the screen: when the learning system gave back sections
// done in an earlier session, it lists them and offers the first section not done (started
// from the main menu, as the trainee would start it) or the title screen as at any start.
// The screen shows nothing until one is chosen. Without sections done it is never shown.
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

// Calls `start(section)` once: the section to go to, or 0 for the title screen.
export function offerResume(done, start, container = document.getElementById("controls")) {
  if (!done) {
    start(0);
    return;
  }
  const panel = element("section", { id: "resume", "aria-labelledby": "resume-heading", "aria-live": "polite" });
  panel.append(element("h2", { id: "resume-heading" }, "Your progress"));
  const list = element("ul", {});
  let next = 0;
  for (let s = 1; s <= SECTIONS; ++s) {
    const finished = sectionDone(done, s);
    if (!finished && !next) next = s;
    list.append(element("li", { class: finished ? "done" : "" }, `${s}. ${NAMES[s - 1]}: ${finished ? "done" : "not done"}`));
  }
  panel.append(list);
  const choices = [];
  if (next) choices.push([`Go to section ${next}`, next]);
  else panel.append(element("p", {}, "All four sections are done."));
  choices.push(["Start at the title", 0]);
  for (const [label, section] of choices) {
    const button = element("button", { type: "button" }, label);
    button.addEventListener("click", () => {
      panel.remove();
      start(section);
    });
    panel.append(button);
  }
  container.prepend(panel);
  panel.querySelector("button").focus();
}
