// The file a user chooses to save in, where the browser offers the choice
// (Chromium), which TypeScript's own libraries do not yet declare.
interface Window {
	showSaveFilePicker?: (options: { suggestedName: string }) => Promise<{
		name: string;
		createWritable(): Promise<WritableStream<Uint8Array>>;
	}>;
}
