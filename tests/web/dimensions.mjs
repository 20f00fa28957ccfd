// The game's fixed sizes and the front end's mouse mapping, read from the
// headers that name them, so the browser tests know them as the game does.
import { readFileSync } from "node:fs";

const headers = ["../../src/game/dimensions.h", "../../src/front/window.h"]
  .map((path) => readFileSync(new URL(path, import.meta.url), "utf8"))
  .join("\n");

function constant(name) {
  const found = headers.match(new RegExp(`^constexpr (?:int|double) ${name} = ([0-9.]+);`, "m"));
  if (!found) throw new Error(`the game's headers have no ${name}`);
  return Number(found[1]);
}

export const FIELD_SIZE = constant("FIELD_SIZE");
export const WINDOW_WIDTH = constant("WINDOW_WIDTH");
export const WINDOW_HEIGHT = constant("WINDOW_HEIGHT");
export const GRID_COLUMNS = constant("GRID_COLUMNS");
export const BRICK_WIDTH = constant("BRICK_WIDTH");
export const BRICK_HEIGHT = constant("BRICK_HEIGHT");
export const PADDLE_HEIGHT = constant("PADDLE_HEIGHT");
export const MOUSE_SCALE = constant("MOUSE_SCALE");
export const MOUSE_OFFSET = constant("MOUSE_OFFSET");
